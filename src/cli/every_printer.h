#pragma once

#include <vector>

#include "cli/printer_runner.h"
#include "cli/progress_board.h"

namespace z3mq {

// --all: the command on every target at once, each printer on a link and a thread of its own,
// sharing nothing but the output. The progress goes to standard error as it runs; each printer's
// report goes to standard output as soon as it and every printer before it (by device path) are
// done, so that the order is stable and a finished printer's record is never held back by a
// later one. With --json the reports are the entries of one list, written as they come and
// closed on every way out. Each printer's recording file is claimed before any printer is opened:
// one that cannot be had throws CliError(BadInput) and nothing is sent. Ctrl-C (or SIGTERM)
// stops every printer before its next request or wait, each reported as interrupted where it
// was, its recording saved. Returns Interrupted after an interrupt, else the exit code of the
// first printer that failed, in that order.
ExitCode runOnEveryPrinter(std::vector<PrinterTarget> targets, const RunSettings& settings,
                           const PrinterCommand& command, bool json, ProgressBoard::View view);

}  // namespace z3mq
