#include "link/interruption.h"

#include <atomic>
#include <csignal>

namespace z3mq {
namespace {

std::atomic<bool> interruptNoted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void noteInterruptSignal(int) {
  interruptNoted.store(true);
  // The next one, of either kind, ends the process as it would have without us.
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
}

}  // namespace

void takeInterruptsBetweenRequests() {
  // Once: taken again by the next printer of --all, a second interrupt would be swallowed.
  static const bool taken = [] {
    struct sigaction action {};
    action.sa_handler = noteInterruptSignal;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
  }();
  (void)taken;
}

bool interruptRequested() {
  return interruptNoted.load();
}

}  // namespace z3mq
