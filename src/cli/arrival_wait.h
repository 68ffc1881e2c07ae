#pragma once

#include <optional>
#include <ostream>

#include "cli/printer_runner.h"

namespace z3mq {

// Waits until a known printer that was not attached when the wait began appears, and returns it;
// nullopt when SIGINT or SIGTERM comes first. For a bench of printers set up one after another.
// Says on `err` when it has begun to wait. Throws CliError(NoPrinter) when udev cannot report
// arrivals.
std::optional<PrinterTarget> waitForNewPrinter(std::ostream& err);

}  // namespace z3mq
