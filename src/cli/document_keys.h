#pragma once

#include "cli/json_fields.h"
#include "link/printer_models.h"

namespace z3mq {

// Refuses a key that the family's documents do not have, at any level, with CliError(BadInput)
// naming the key's path and the nearest known key: a misspelt key would otherwise be passed over
// and its intended change never reach the printer. Keys the printer only reports (identity,
// hardware addresses) are known keys.
void refuseUnknownKeys(const Json& document, PrinterFamily family);

// The known key closest to `key` by edit distance (ties: the first in document order).
std::string nearestKey(std::string_view key, const Json& known);

}  // namespace z3mq
