/*
 * Waits for printers to arrive or leave on Linux. Each call blocks until the hotplug monitor's
 * descriptor is readable and then returns every event the monitor has queued.
 */
#include "link/device_event_wait.h"

#include "link/linux/hotplug_monitor.h"
#include "link/linux/interrupt_wait.h"

namespace z3mq {
namespace {

// udev's arrivals and removals, until SIGINT or SIGTERM.
class UdevEventWait final : public DeviceEventWait {
 public:
  std::string_view notWatchingReason() const override {
    return monitor_.valid() ? "" : "udev is not available";
  }

  std::optional<std::vector<DeviceEvent>> next() override {
    // When the wait ends without the descriptor becoming readable, nullopt is returned in place of
    // an event list.
    if (!interrupt_.waitReadable(monitor_.valid() ? monitor_.fd() : -1)) return std::nullopt;
    return monitor_.drain();
  }

 private:
  InterruptWait interrupt_;
  HotplugMonitor monitor_;
};

}  // namespace

std::unique_ptr<DeviceEventWait> makeDeviceEventWait() {
  return std::make_unique<UdevEventWait>();
}

}  // namespace z3mq
