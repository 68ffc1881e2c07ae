/*
 * Helpers for the connection doctor's findings: printer id texts, picking the worst finding,
 * one-line log text, and whether any diagnosed printer answered.
 */
#include "link/connection_findings.h"

#include <algorithm>
#include <cstdio>

namespace z3mq {

std::string_view statusKey(FindingStatus status) {
  switch (status) {
    case FindingStatus::Ok:
      return "ok";
    case FindingStatus::Warning:
      return "warning";
    case FindingStatus::Problem:
      return "problem";
  }
  // Reached only for a value outside the enum, which reads as a problem.
  return "problem";
}

std::string vendorProductText(const PrinterModel& model) {
  char text[16];
  // Ids are printed as at least four upper-case hex digits joined by a colon; snprintf truncates
  // to the 16-byte buffer.
  std::snprintf(text, sizeof text, "%04X:%04X", model.vendorId, model.productId);
  return text;
}

std::string knownPrinterIdsText() {
  std::string text;
  for (const PrinterModel& model : kKnownPrinters) {
    // The separator goes only between entries; with no known printers the text is empty.
    text += (text.empty() ? "" : ", ") + vendorProductText(model);
  }
  return text;
}

Finding noPrinterAttachedFinding(std::string fix) {
  return {"printer", FindingStatus::Problem, "no printer is attached",
          "no USB device with the id " + knownPrinterIdsText(), std::move(fix)};
}

bool ConnectionReport::anyPrinterAnswers() const {
  return std::any_of(printers.begin(), printers.end(),
                     [](const PrinterDiagnosis& printer) { return printer.answers; });
}

const Finding* worstFinding(const std::vector<Finding>& findings) {
  // Problems are searched for before warnings, so a later problem wins over an earlier warning; Ok
  // findings are never returned.
  for (FindingStatus status : {FindingStatus::Problem, FindingStatus::Warning}) {
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [status](const Finding& f) { return f.status == status; });
    if (found != findings.end()) return &*found;
  }
  return nullptr;
}

std::string oneLine(const Finding& finding) {
  if (finding.fix.empty()) return finding.summary;
  return finding.summary + "; fix: " + finding.fix;
}

}  // namespace z3mq
