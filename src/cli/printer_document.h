#pragma once

#include <chrono>

#include "cli/printer_channel.h"
#include "settings/json_fields.h"

namespace z3mq {

// The printer's identity and all its settings as one document, as `read` makes it.
Json readPrinterDocument(PrinterChannel& channel, std::chrono::milliseconds timeout);

}  // namespace z3mq
