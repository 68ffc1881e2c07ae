#pragma once

#include <chrono>
#include <iosfwd>

#include "cli/cli_error.h"

namespace z3mq {

struct PrinterTarget;

// `z3mq doctor`: looks at every known printer and prints what it found, with fixes; with
// --device, whether that node opens and answers. Ok when a printer opens and answers its
// identity request, NoPrinter otherwise.
ExitCode runDoctor(const PrinterTarget* device, bool json, std::chrono::milliseconds settle,
                   std::chrono::milliseconds timeout, std::ostream& out);

}  // namespace z3mq
