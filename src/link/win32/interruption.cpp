#include "link/interruption.h"

#include <windows.h>

#include <atomic>

namespace z3mq {
namespace {

std::atomic<bool> interruptNoted{false};

// Windows gives a closing console about five seconds before it ends the process; this much of
// it is left to the command to stop and put its files in place.
constexpr DWORD kClosingGraceMs = 4000;

// Windows calls this on a thread of its own.
BOOL WINAPI noteConsoleControl(DWORD event) {
  // A second one goes on to the default handler, which ends the process at once.
  if (interruptNoted.exchange(true)) return FALSE;
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Closing the console, logging off, shutting down: the process is ended as soon as this
  // returns, so it returns only if the command has not ended the process first.
  ::Sleep(kClosingGraceMs);
  return TRUE;
}

}  // namespace

void takeInterruptsBetweenRequests() {
  static const bool taken = ::SetConsoleCtrlHandler(noteConsoleControl, TRUE) != 0;
  (void)taken;
}

bool interruptRequested() {
  return interruptNoted.load();
}

}  // namespace z3mq
