#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "cli/printer_runner.h"
#include "link/device_event_wait.h"

namespace z3mq {

// The printers attached now; attachedTargets() in the program.
using AttachedPrinters = std::function<std::vector<PrinterTarget>()>;

// Waits on the device events until a printer is attached that was not when the wait began, and
// returns it; nullopt once the wait is interrupted. A printer that goes away and comes back counts
// as new. The events must be watched before the call, so that no arrival falls between.
std::optional<PrinterTarget> nextNewPrinter(DeviceEventWait& events,
                                            const AttachedPrinters& attached);

}  // namespace z3mq
