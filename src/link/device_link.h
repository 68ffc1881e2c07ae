#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/diagnostics.h"
#include "link/link.h"
#include "link/printer_models.h"

namespace z3mq {

// A device of one of the known printers, as the platform enumerates it.
struct DiscoveredPrinter {
  std::string nodePath;  // /dev/ttyACM0, /dev/usb/lp0; on Windows the device interface path
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string interfaceName;  // Windows style, for texts built from it
  const PrinterModel* model = nullptr;
};

// The platform's channel to a USB printer (link/linux or link/win32, chosen by the build).
class DeviceLink : public Link {
 public:
  // Opens a device without discovery (a printer named on the command line, a serial port); the
  // caller says what is behind it. Records the path; 1 when open, 0 when not.
  virtual int openPath(const std::string& path, PrinterFamily family, LinkKind linkKind) = 0;
};

std::unique_ptr<DeviceLink> makeDeviceLink(Diagnostics diagnostics);

// The known printers present, in the order the system enumerates them.
std::vector<DiscoveredPrinter> enumerateUsbPrinters();

// What the name of a device tells about the printer behind it before any ids are looked up: the
// family when the name says it (None otherwise) and the link kind to assume.
struct DeviceNameHint {
  PrinterFamily family = PrinterFamily::None;
  LinkKind linkKind = LinkKind::SerialEmulate;
};
DeviceNameHint hintFromDeviceName(const std::string& path);

// The rule of hintFromDeviceName for the link kind, in words, for the client's help.
std::string_view linkKindRuleText();

}  // namespace z3mq
