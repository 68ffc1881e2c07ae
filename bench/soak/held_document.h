#pragma once

#include "settings/json_fields.h"
#include "sim/simulated_printer.h"

namespace z3mq {

// What the printer holds, as `read` would put it in a document; made from its state, not read.
Json heldDocument(const SimulatedPrinter& printer);

}  // namespace z3mq
