#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/printer_models.h"

namespace z3mq {

// A device node of a known printer as Windows keeps it: the USB device itself, or one of its
// interfaces (MI_00...) when Windows splits it as a composite device.
struct PrinterDeviceNode {
  const PrinterModel* model = nullptr;
  std::string instanceId;  // "USB\VID_28E9&PID_018A\0001"
  bool present = false;    // false: a phantom, remembered from an earlier attachment
  std::string service;     // the driver service bound to it ("usbser", "usbprint"); empty: none
  std::uint32_t problemCode = 0;  // Device Manager's problem code (CM_PROB_...); 0 when none
  std::string portName;           // "COM5" when it is a serial port
  std::string interfacePath;      // the USB device interface path the client opens, if any
};

// What the doctor asks of Windows: SetupAPI and the configuration manager in the program,
// scripted in tests.
class DeviceCensus {
 public:
  virtual ~DeviceCensus() = default;
  // The device nodes of the known printers, present and phantom.
  virtual std::vector<PrinterDeviceNode> printerNodes() = 0;
  // 0 when the device ("COM5" or an interface path) opens for reading and writing, shared with
  // no one; otherwise the error that CreateFileW gave.
  virtual DWORD openError(const std::string& device) = 0;
};

class SetupApiCensus final : public DeviceCensus {
 public:
  std::vector<PrinterDeviceNode> printerNodes() override;
  DWORD openError(const std::string& device) override;
};

}  // namespace z3mq
