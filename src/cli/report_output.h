#pragma once

#include "cli/printer_runner.h"
#include "settings/json_fields.h"

namespace z3mq {

// A printer's report as a person reads it: the result's lines on standard output, then the error
// on standard error. With --json the result as one document on standard output, carrying its
// error when it is an object.
void printReport(const PrinterReport& report, bool json);

// "z3mq: recorded the conversation in FILE" on standard error, when the report's printer was
// recorded to a file.
void sayWhereRecorded(const PrinterReport& report);

// A printer's entry in the list that --all --json prints: device, exitCode, result, error.
Json reportJson(const PrinterReport& report);

}  // namespace z3mq
