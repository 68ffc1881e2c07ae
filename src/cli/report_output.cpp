#include "cli/report_output.h"

#include <iostream>

#include "cli/error_report.h"

namespace z3mq {
namespace {

int exitStatus(ExitCode code) {
  return static_cast<int>(code);
}

}  // namespace

// The result first (a write that was not kept still says what it wrote), then the error. With
// --json a result object carries its error, so a script reads one document per printer (a list
// such as diff's stays a list; its error goes to standard error only).
void printReport(const PrinterReport& report, bool json) {
  const bool failed = report.code != ExitCode::Ok;
  if (json && !report.outcome.json.is_null()) {
    Json result = report.outcome.json;
    if (failed && result.is_object()) {
      result["error"] = report.error;
      result["exitCode"] = exitStatus(report.code);
    }
    std::cout << result.dump(2) << std::endl;
    if (failed)
      reportError(report.error, report.code, report.devicePath, false, std::cout, std::cerr);
    return;
  }
  if (!json) {
    for (const std::string& line : report.outcome.lines) std::cout << line << '\n';
    std::cout << std::flush;
  }
  if (failed) reportError(report.error, report.code, report.devicePath, json, std::cout, std::cerr);
}

void sayWhereRecorded(const PrinterReport& report) {
  if (report.recordedTo.empty()) return;
  std::cerr << "z3mq: recorded the conversation in " << report.recordedTo << std::endl;
}

Json reportJson(const PrinterReport& report) {
  Json json{{"device", report.devicePath}, {"exitCode", exitStatus(report.code)}};
  if (!report.outcome.json.is_null()) json["result"] = report.outcome.json;
  if (report.code != ExitCode::Ok) json["error"] = report.error;
  return json;
}

}  // namespace z3mq
