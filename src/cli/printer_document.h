#pragma once

#include <chrono>
#include <string>

#include "cli/printer_channel.h"
#include "settings/json_fields.h"

namespace z3mq {

// The printer's identity and all its settings as one document, as `read` makes it. The channel
// is told who the printer is.
Json readPrinterDocument(PrinterChannel& channel, std::chrono::milliseconds timeout);

// "Q470 SN Q470A0000001": a printer as the client's lines name it.
std::string printerName(const std::string& modelName, const std::string& serialNumber);
std::string printerName(const Json& identity);

}  // namespace z3mq
