#pragma once

#include <iosfwd>
#include <string>

#include "cli/cli_error.h"

namespace z3mq {

// Reports a failure: "z3mq: [DEVICE: ]MESSAGE" on err, and with --json also
// {"error": MESSAGE, "exitCode": N[, "device": DEVICE]} on out, so that a script reads one format
// from standard output whatever happened.
void reportError(const std::string& message, ExitCode code, const std::string& device, bool json,
                 std::ostream& out, std::ostream& err);

}  // namespace z3mq
