#pragma once

#include <optional>
#include <ostream>

#include "cli/printer_runner.h"

namespace z3mq {

// Waits until the node of a known printer arrives (a printer plugged in, or plugged in again on
// the node it had), and returns it; nullopt when SIGINT or SIGTERM comes first. For a bench of
// printers set up one after another. Says on `err` when it has begun to wait. Throws
// CliError(NoPrinter) when udev cannot report arrivals.
std::optional<PrinterTarget> waitForNewPrinter(std::ostream& err);

}  // namespace z3mq
