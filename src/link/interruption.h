#pragma once

namespace z3mq {

// Ctrl-C during a command on a printer (also SIGTERM on Linux; Ctrl-Break and the console closing
// on Windows): instead of ending the process in the middle of a request, it is noted, and the
// command stops before its next request or wait, says what it had sent, and leaves its recording
// and trace whole. Installed once, before the first printer is opened; a second interrupt still
// ends the process at once.
void takeInterruptsBetweenRequests();

// Whether an interrupt has come since takeInterruptsBetweenRequests().
bool interruptRequested();

}  // namespace z3mq
