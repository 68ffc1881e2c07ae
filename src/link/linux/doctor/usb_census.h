#pragma once

#include <string>
#include <vector>

#include "link/printer_models.h"

namespace z3mq {

struct UsbInterface {
  std::string name;            // "1-4:1.0"
  std::string driver;          // "cdc_acm", "usblp", empty when none is bound
  std::string interfaceClass;  // bInterfaceClass, "07" for a printer-class interface
};

struct UsbNode {
  std::string path;     // /dev/ttyACM0
  std::string syspath;  // of the tty or usbmisc device
  bool uaccessTagged = false;
  bool modemManagerIgnores = false;  // ID_MM_DEVICE_IGNORE=1
};

// A known printer's USB device as udev shows it, whether or not a driver gave it a node.
struct AttachedUsbPrinter {
  const PrinterModel* model = nullptr;
  std::string name;     // "1-4"
  std::string syspath;  // of the usb_device
  std::vector<UsbInterface> interfaces;
  std::vector<UsbNode> nodes;
};

// Every USB device with one of the known ids, in the order the system enumerates them.
std::vector<AttachedUsbPrinter> attachedUsbPrinters();

}  // namespace z3mq
