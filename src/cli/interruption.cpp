#include "cli/interruption.h"

#include <atomic>
#include <csignal>

namespace z3mq {
namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void noteInterrupt(int signal) {
  requested.store(true);
  std::signal(signal, SIG_DFL);
}

}  // namespace

void takeInterruptsBetweenRequests() {
  // Once: a second Ctrl-C, on the next printer of --all too, still ends the process.
  static const bool taken = [] { return std::signal(SIGINT, noteInterrupt) != SIG_ERR; }();
  (void)taken;
}

bool interruptRequested() {
  return requested.load();
}

}  // namespace z3mq
