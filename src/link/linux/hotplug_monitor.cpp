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

std::string devpathOf(udev_device* device) {
  const char* devpath = udev_device_get_devpath(device);
  return devpath != nullptr ? devpath : "";
}

std::string interfaceNameOf(udev_device* usbDevice, const std::optional<UsbIds>& ids) {
  return usbInterfaceName(ids->vendorId, ids->productId, usbInstanceOf(usbDevice));
}

}  // namespace

DeviceEvent HotplugMonitor::namedEvent(std::uint32_t code, udev_device* usbDevice,
                                       const std::optional<UsbIds>& ids) {
  DeviceEvent event{code, {}};
  if (!ids) return event;
  const std::string devpath = devpathOf(usbDevice);
  if (code == device_event::kArrival) {
    event.interfaceName = interfaceNameOf(usbDevice, ids);
    names_[devpath] = *event.interfaceName;
  } else if (const auto known = names_.find(devpath); known != names_.end()) {
    event.interfaceName = known->second;
    names_.erase(known);
  } else {
    event.interfaceName = interfaceNameOf(usbDevice, ids);
  }
  return event;
}

// A printer arrives when its node does: by then the node exists and udev has applied its rules
// (access for the logged-in user included), so the search that the arrival starts can open it.
// Its usb_device's own add comes earlier and is passed over. Removal comes from the usb_device,
// whose event always carries the ids; the node's removal is passed over, so it comes once.
// Any other USB device comes and goes with its usb_device.
std::optional<DeviceEvent> HotplugMonitor::eventOf(udev_device* device) {
  const auto code = codeOf(device);
  if (!code) return {};
  const std::string_view subsystem =
      udev_device_get_subsystem(device) ? udev_device_get_subsystem(device) : "";
  if (subsystem == "usb") {
    const auto ids = usbIdsOf(device);
    if (*code == device_event::kArrival && isPrinter(ids)) {
      names_[devpathOf(device)] = interfaceNameOf(device, ids);
      return {};
    }
    return namedEvent(*code, device, ids);
  }
  if (*code != device_event::kArrival) return {};
  udev_device* usbDevice =
      udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
  if (usbDevice == nullptr) return {};
  const auto ids = usbIdsOf(usbDevice);
  if (!isPrinter(ids)) return {};
  return namedEvent(*code, usbDevice, ids);
}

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
  // The devices already present leave under the names they have now.
  UdevPtr<udev_enumerate> present(udev_enumerate_new(context_.get()));
  if (!present || udev_enumerate_add_match_subsystem(present.get(), "usb") < 0 ||
      udev_enumerate_add_match_property(present.get(), "DEVTYPE", "usb_device") < 0 ||
      udev_enumerate_scan_devices(present.get()) < 0) {
    return;
  }
  udev_list_entry* entry;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(present.get())) {
    UdevPtr<udev_device> usbDevice(
        udev_device_new_from_syspath(context_.get(), udev_list_entry_get_name(entry)));
    if (!usbDevice) continue;
    if (const auto ids = usbIdsOf(usbDevice.get())) {
      names_[devpathOf(usbDevice.get())] = interfaceNameOf(usbDevice.get(), ids);
    }
  }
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
