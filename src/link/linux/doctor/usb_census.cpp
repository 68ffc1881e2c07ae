/*
 * Lists the known printers attached over USB as udev shows them, whether or not a driver is bound.
 * attachedUsbPrinters walks every usb_device, keeps those whose ids match a printer model, and has
 * describeChildren fill in the device's interfaces and its tty and usbmisc nodes. All the
 * enumerations share one udev context. forEachDevice releases each device once its callback
 * returns.
 */
#include "link/linux/doctor/usb_census.h"

#include <cstring>

#include "link/linux/udev_usb.h"

namespace z3mq {
namespace {

// Udev gives null when no driver is bound or an attribute is absent; such a value becomes an empty
// string, so every UsbInterface field holds text.
std::string textOrEmpty(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

// Calls `visit` with each device of the subsystem, optionally only those below `parent`.
template <typename Visit>
void forEachDevice(udev* context, const char* subsystem, udev_device* parent, Visit visit) {
  UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context));
  if (!enumerate) return;
  udev_enumerate_add_match_subsystem(enumerate.get(), subsystem);
  if (parent != nullptr) udev_enumerate_add_match_parent(enumerate.get(), parent);
  // A failed scan visits nothing, so callers see an empty result rather than an error.
  if (udev_enumerate_scan_devices(enumerate.get()) < 0) return;
  udev_list_entry* entry;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
    UdevPtr<udev_device> device(
        udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
    // A device that is gone between the scan and this lookup is skipped. The handle is released
    // when visit returns, so visit must not keep the pointer.
    if (device) visit(device.get());
  }
}

bool isDevtype(udev_device* device, const char* devtype) {
  const char* actual = udev_device_get_devtype(device);
  return actual != nullptr && std::strcmp(actual, devtype) == 0;
}

UsbNode nodeOf(udev_device* device) {
  // Only the exact value "1" means ModemManager ignores the node; an absent or other value gives
  // false.
  const char* ignore = udev_device_get_property_value(device, "ID_MM_DEVICE_IGNORE");
  // has_tag is positive only when the tag is present, so an error result reads as untagged.
  return UsbNode{udev_device_get_devnode(device), udev_device_get_syspath(device),
                 udev_device_has_tag(device, "uaccess") > 0,
                 ignore != nullptr && std::strcmp(ignore, "1") == 0};
}

void describeChildren(udev* context, udev_device* usbDevice, AttachedUsbPrinter& printer) {
  forEachDevice(context, "usb", usbDevice, [&](udev_device* child) {
    // The usb subsystem below a usb_device holds more than interfaces; only the interfaces are
    // recorded.
    if (!isDevtype(child, "usb_interface")) return;
    printer.interfaces.push_back(
        {udev_device_get_sysname(child), textOrEmpty(udev_device_get_driver(child)),
         textOrEmpty(udev_device_get_sysattr_value(child, "bInterfaceClass"))});
  });
  // Printers show up as tty nodes or usbmisc nodes, so both subsystems are searched. Entries
  // without a device node are skipped.
  for (const char* subsystem : {"tty", "usbmisc"}) {
    forEachDevice(context, subsystem, usbDevice, [&](udev_device* child) {
      if (udev_device_get_devnode(child) != nullptr) printer.nodes.push_back(nodeOf(child));
    });
  }
}

}  // namespace

std::vector<AttachedUsbPrinter> attachedUsbPrinters() {
  std::vector<AttachedUsbPrinter> printers;
  UdevPtr<udev> context(udev_new());
  // Without a udev context the list is empty.
  if (!context) return printers;
  forEachDevice(context.get(), "usb", nullptr, [&](udev_device* device) {
    // Interfaces are also in the usb subsystem, so only whole devices are matched against the
    // models. A device without ids, or with unknown ids, is dropped.
    if (!isDevtype(device, "usb_device")) return;
    const auto ids = usbIdsOf(device);
    if (!ids) return;
    const PrinterModel* model = findPrinterModel(ids->vendorId, ids->productId);
    if (model == nullptr) return;
    AttachedUsbPrinter printer{
        model, udev_device_get_sysname(device), udev_device_get_syspath(device), {}, {}};
    describeChildren(context.get(), device, printer);
    printers.push_back(std::move(printer));
  });
  return printers;
}

}  // namespace z3mq
