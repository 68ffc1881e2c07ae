#pragma once

namespace z3mq {

// Ctrl-C during a command on a printer: instead of ending the process in the middle of a
// request, it is noted, and the command stops before its next request or wait and says what it
// had sent. Installed once; a second Ctrl-C still ends the process at once.
void takeInterruptsBetweenRequests();

// Whether Ctrl-C has been pressed since takeInterruptsBetweenRequests().
bool interruptRequested();

}  // namespace z3mq
