/*
 * Finds the known USB printers by their device nodes. enumerateUsbPrinters scans the tty and
 * usbmisc subsystems. For each node, printerBehind goes up to its usb_device and matches the ids
 * to a printer model. findUsbPrinter tries the printers in enumeration order until one opens.
 * hintFromDeviceName guesses the link kind from a path alone.
 */
#include "link/linux/usb_discovery.h"

#include "link/linux/device_node.h"
#include "link/linux/udev_usb.h"

namespace z3mq {
namespace {

std::optional<DiscoveredPrinter> printerBehind(udev_device* node) {
  const char* nodePath = udev_device_get_devnode(node);
  udev_device* usbDevice = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device");
  // A node without a device path, or not below a USB device, is not a candidate.
  if (nodePath == nullptr || usbDevice == nullptr) return {};
  const auto ids = usbIdsOf(usbDevice);
  if (!ids) return {};
  const PrinterModel* model = findPrinterModel(ids->vendorId, ids->productId);
  if (model == nullptr) return {};
  return DiscoveredPrinter{
      nodePath, ids->vendorId, ids->productId,
      usbInterfaceName(ids->vendorId, ids->productId, usbInstanceOf(usbDevice)), model};
}

}  // namespace

std::vector<DiscoveredPrinter> enumerateUsbPrinters() {
  std::vector<DiscoveredPrinter> printers;
  UdevPtr<udev> context(udev_new());
  if (!context) return printers;
  UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
  if (!enumerate) return printers;
  // udev joins subsystem matches with OR, so both tty and usbmisc nodes are listed.
  udev_enumerate_add_match_subsystem(enumerate.get(), "tty");
  udev_enumerate_add_match_subsystem(enumerate.get(), "usbmisc");
  if (udev_enumerate_scan_devices(enumerate.get()) < 0) return printers;

  udev_list_entry* entry;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
    UdevPtr<udev_device> node(
        udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
    if (!node) continue;
    if (auto printer = printerBehind(node.get())) printers.push_back(std::move(*printer));
  }
  return printers;
}

DeviceNameHint hintFromDeviceName(const std::string& path) {
  // For a path without '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
  // becomes the name. For example, "/dev/usb/lp0" gives "lp0".
  const std::string name = path.substr(path.find_last_of('/') + 1);
  // /dev/usb/lp0 or lp0 gives ActualUsb, while /dev/ttyACM0 gives SerialEmulate. The family is
  // always left as None.
  const bool printerClass = path.starts_with("/dev/usb/") || name.starts_with("lp");
  return {PrinterFamily::None, printerClass ? LinkKind::ActualUsb : LinkKind::SerialEmulate};
}

std::string_view linkKindRuleText() {
  return "cdc, usb for /dev/usb/ and lp nodes";
}

NodeFd findUsbPrinter(PrinterSession& session, const Diagnostics& diagnostics) {
  for (const DiscoveredPrinter& printer : enumerateUsbPrinters()) {
    // Each candidate is recorded in the session before it is opened. When every open fails, the
    // session holds the last printer tried.
    session.devicePath = printer.nodePath;
    session.deviceModel = printer.model;
    if (NodeFd fd = openPrinterNode(printer.nodePath, diagnostics); fd.valid()) return fd;
  }
  // The NodeFd is empty when no printer is found or none of them opens.
  return {};
}

}  // namespace z3mq
