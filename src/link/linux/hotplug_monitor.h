#pragma once

#include <map>
#include <string>
#include <vector>

#include "link/device_event.h"
#include "link/linux/udev_usb.h"

namespace z3mq {

// Watches USB devices and the printers' device nodes (tty, usbmisc) come and go. Its descriptor
// is non-blocking: the GUI wraps it in a socket notifier, the CLI polls it, and either calls
// drain() when it is readable.
class HotplugMonitor {
 public:
  HotplugMonitor();

  // Whether the monitor is listening; without udev there is nothing to watch.
  bool valid() const { return monitor_ != nullptr; }
  int fd() const;

  // The arrivals (kArrival) and removals (kRemoveComplete) received since the last call, with
  // Windows-style interface names built from the ids of the USB device; other actions are
  // skipped. One arrival and one removal per device: a printer arrives with its node, leaves
  // with its USB device, under the name it arrived with.
  std::vector<DeviceEvent> drain();

 private:
  std::optional<DeviceEvent> eventOf(udev_device* device);
  DeviceEvent namedEvent(std::uint32_t code, udev_device* usbDevice,
                         const std::optional<UsbIds>& ids);

  UdevPtr<udev> context_;
  UdevPtr<udev_monitor> monitor_;
  // The interface name of each USB device present, by its device path: a removal's event no
  // longer carries the serial number and sysfs is gone by then, so the name is built while the
  // device is there (at arrival, or when the monitor starts) and used again at removal.
  std::map<std::string, std::string> names_;
};

}  // namespace z3mq
