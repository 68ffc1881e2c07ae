#include "cli/arrival_wait.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "link/linux/hotplug_monitor.h"
#include "link/linux/interrupt_wait.h"

namespace z3mq {
namespace {

// A device's node may be made, and its access granted, a moment after the device itself is
// announced: after any event, look again now and then for this long.
constexpr std::chrono::milliseconds kLookAgainEvery{100};
constexpr std::chrono::milliseconds kLookAgainFor{5000};

std::optional<PrinterTarget> newcomer(const std::set<std::string>& before) {
  for (PrinterTarget& target : attachedTargets()) {
    if (!before.contains(target.path)) return std::move(target);
  }
  return std::nullopt;
}

bool isAttached(const std::string& path) {
  const std::vector<PrinterTarget> attached = attachedTargets();
  return std::any_of(attached.begin(), attached.end(),
                     [&](const PrinterTarget& target) { return target.path == path; });
}

}  // namespace

std::optional<PrinterTarget> waitForNewPrinter(std::ostream& err) {
  HotplugMonitor monitor;
  if (!monitor.valid()) {
    throw CliError(ExitCode::NoPrinter, "udev is not available; cannot wait for a printer");
  }
  std::set<std::string> before;
  for (const PrinterTarget& target : attachedTargets()) before.insert(target.path);

  InterruptWait wait;
  err << "z3mq: waiting for the next printer to be plugged in (Ctrl-C stops)" << std::endl;
  std::chrono::milliseconds lookAgain{0};
  while (true) {
    using Outcome = InterruptWait::Outcome;
    Outcome outcome = Outcome::TimedOut;
    if (lookAgain.count() > 0) {
      outcome = wait.waitReadableFor(monitor.fd(), kLookAgainEvery);
      lookAgain -= kLookAgainEvery;
    } else {
      outcome = wait.waitReadable(monitor.fd()) ? Outcome::Readable : Outcome::Interrupted;
    }
    if (outcome == Outcome::Interrupted) return std::nullopt;
    if (outcome == Outcome::Readable) {
      const std::vector<DeviceEvent> events = monitor.drain();
      const bool removal = std::any_of(events.begin(), events.end(), [](const DeviceEvent& e) {
        return e.code != device_event::kArrival;
      });
      // A node that went away may come back as the next printer's.
      if (removal) std::erase_if(before, [](const std::string& path) { return !isAttached(path); });
      lookAgain = kLookAgainFor;
    }
    if (auto target = newcomer(before)) return target;
  }
}

}  // namespace z3mq
