#include "cli/arrival_wait.h"

#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/linux/hotplug_monitor.h"
#include "link/linux/interrupt_wait.h"

namespace z3mq {
namespace {

// The printer whose node has just arrived. Its node is announced once udev has made it and
// applied its rules; the USB device itself is announced earlier, before it can be opened, and
// the monitor passes that over. A node that comes back after an unplug is as new as any other.
std::optional<PrinterTarget> arrivedPrinter(const std::vector<DeviceEvent>& events) {
  for (const DeviceEvent& event : events) {
    if (event.code != device_event::kArrival || !event.interfaceName) continue;
    for (const DiscoveredPrinter& printer : enumerateUsbPrinters()) {
      if (printer.interfaceName == *event.interfaceName) {
        return PrinterTarget{printer.nodePath, printer.model->family, printer.model->linkKind};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<PrinterTarget> waitForNewPrinter(std::ostream& err) {
  HotplugMonitor monitor;
  if (!monitor.valid()) {
    throw CliError(ExitCode::NoPrinter, "udev is not available; cannot wait for a printer");
  }
  InterruptWait wait;
  err << "z3mq: waiting for the next printer to be plugged in (Ctrl-C stops)" << std::endl;
  while (wait.waitReadable(monitor.fd())) {
    if (auto target = arrivedPrinter(monitor.drain())) return target;
  }
  return std::nullopt;
}

}  // namespace z3mq
