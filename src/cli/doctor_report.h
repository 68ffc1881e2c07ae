#pragma once

#include <string>

#include "cli/json_fields.h"
#include "link/connection_findings.h"

namespace z3mq {

// The doctor's report for a person: one block per known printer, one line per finding with its
// evidence and fix indented below it.
std::string doctorText(const ConnectionReport& report);

// The same for a script.
Json doctorJson(const ConnectionReport& report);

}  // namespace z3mq
