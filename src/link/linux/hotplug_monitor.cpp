#include "link/linux/hotplug_monitor.h"

#include <string_view>

#include "link/printer_models.h"

namespace z3mq {
namespace {

bool isPrinter(const std::optional<UsbIds>& ids) {
  return ids && findPrinterModel(ids->vendorId, ids->productId) != nullptr;
}

std::optional<std::uint32_t> codeOf(udev_device* device) {
  const char* action = udev_device_get_action(device);
  if (action == nullptr) return {};
  if (std::string_view(action) == "add") return device_event::kArrival;
  if (std::string_view(action) == "remove") return device_event::kRemoveComplete;
  return {};
}

DeviceEvent eventOf(std::uint32_t code, udev_device* usbDevice, const std::optional<UsbIds>& ids) {
  DeviceEvent event{code, {}};
  if (ids)
    event.interfaceName = usbInterfaceName(ids->vendorId, ids->productId, usbInstanceOf(usbDevice));
  return event;
}

// A printer arrives when its node does: by then the node exists and udev has applied its rules
// (access for the logged-in user included), so the search that the arrival starts can open it.
// Its usb_device's own add comes earlier and is passed over. Removal comes from the usb_device,
// whose event always carries the ids; the node's removal is passed over, so it comes once.
// Any other USB device comes and goes with its usb_device.
std::optional<DeviceEvent> eventOf(udev_device* device) {
  const auto code = codeOf(device);
  if (!code) return {};
  const std::string_view subsystem =
      udev_device_get_subsystem(device) ? udev_device_get_subsystem(device) : "";
  if (subsystem == "usb") {
    const auto ids = usbIdsOf(device);
    if (*code == device_event::kArrival && isPrinter(ids)) return {};
    return eventOf(*code, device, ids);
  }
  if (*code != device_event::kArrival) return {};
  udev_device* usbDevice =
      udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
  if (usbDevice == nullptr) return {};
  const auto ids = usbIdsOf(usbDevice);
  if (!isPrinter(ids)) return {};
  return eventOf(*code, usbDevice, ids);
}

}  // namespace

HotplugMonitor::HotplugMonitor() : context_(udev_new()) {
  if (!context_) return;
  UdevPtr<udev_monitor> monitor(udev_monitor_new_from_netlink(context_.get(), "udev"));
  if (!monitor ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usb", "usb_device") < 0 ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) < 0 ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usbmisc", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor.get()) < 0) {
    return;
  }
  monitor_ = std::move(monitor);
}

int HotplugMonitor::fd() const {
  return monitor_ ? udev_monitor_get_fd(monitor_.get()) : -1;
}

std::vector<DeviceEvent> HotplugMonitor::drain() {
  std::vector<DeviceEvent> events;
  if (!monitor_) return events;
  while (UdevPtr<udev_device> device{udev_monitor_receive_device(monitor_.get())}) {
    if (auto event = eventOf(device.get())) events.push_back(std::move(*event));
  }
  return events;
}

}  // namespace z3mq
