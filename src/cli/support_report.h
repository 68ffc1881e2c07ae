#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

#include "cli/cli_error.h"

namespace z3mq {

struct PrinterTarget;

// `z3mq report [-o FILE]`: one private file for a support request: the program and platform,
// the doctor's findings, the attached printers (or the one given with --device), and for each
// its identity and settings as read, without the Wi-Fi password and PIN code, and the redacted
// recording of that conversation. Nothing is written to a printer. Says where the file went and
// what it holds on out; BadInput when the file cannot be had or written.
ExitCode writeSupportReport(const std::string& output, const PrinterTarget* device,
                            const std::string& program, std::chrono::milliseconds settle,
                            std::chrono::milliseconds timeout, std::ostream& out);

}  // namespace z3mq
