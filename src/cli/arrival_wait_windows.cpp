// Waiting for the next printer on Windows: the device-interface notifications of a message-only
// window, the printers attached looked up again after each.
#include <memory>
#include <ostream>
#include <string>

#include "cli/arrival_wait.h"
#include "cli/cli_error.h"
#include "cli/new_printer_wait.h"

namespace z3mq {

std::optional<PrinterTarget> waitForNewPrinter(std::ostream& err) {
  const std::unique_ptr<DeviceEventWait> events = makeDeviceEventWait();
  if (const std::string_view reason = events->notWatchingReason(); !reason.empty()) {
    throw CliError(ExitCode::NoPrinter, std::string(reason) + "; cannot wait for a printer");
  }
  err << "z3mq: waiting for the next printer to be plugged in (Ctrl-C stops)" << std::endl;
  return nextNewPrinter(*events, attachedTargets);
}

}  // namespace z3mq
