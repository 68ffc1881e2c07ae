/*
 * Turns a ConnectionReport into text for a person or JSON for a script. Both walk it the same way:
 * the general findings first, then each printer with its own findings, then whether any printer
 * answers. The text form puts each status in a fixed column with its evidence and fix indented
 * below it.
 */
#include "cli/doctor_report.h"

#include "link/printer_models.h"

namespace z3mq {
namespace {

std::string linkText(const PrinterModel& model) {
  // Any link kind other than ActualUsb is labelled CDC.
  return model.linkKind == LinkKind::ActualUsb ? "printer class" : "CDC";
}

void appendFinding(std::string& text, const Finding& finding) {
  const std::string status = "[" + std::string(statusKey(finding.status)) + "]";
  // The bracketed status is padded to ten columns; a six-character status gets four spaces. The
  // two-space indent plus those ten columns is the twelve-space indent of the "seen" and "fix"
  // lines, which lines them up under the summary.
  text += "  " + status + std::string(10 - status.size(), ' ') + finding.summary + "\n";
  // An empty evidence or fix adds no line at all.
  if (!finding.evidence.empty()) text += "            seen: " + finding.evidence + "\n";
  if (!finding.fix.empty()) text += "            fix:  " + finding.fix + "\n";
}

Json findingJson(const Finding& finding) {
  return {{"topic", finding.topic},
          {"status", statusKey(finding.status)},
          {"summary", finding.summary},
          {"evidence", finding.evidence},
          {"fix", finding.fix}};
}

Json findingsJson(const std::vector<Finding>& findings) {
  Json list = Json::array();
  for (const Finding& finding : findings) list.push_back(findingJson(finding));
  return list;
}

}  // namespace

std::string doctorText(const ConnectionReport& report) {
  std::string text;
  for (const Finding& finding : report.general) appendFinding(text, finding);
  for (const PrinterDiagnosis& printer : report.printers) {
    // One header line per printer: its vendor and product, model name and link kind, then
    // "attached" with the node when it is known.
    text += vendorProductText(*printer.model) + " " + std::string(printer.model->modelName) + " (" +
            linkText(*printer.model) + "): " +
            (printer.present ? "attached" + (printer.node.empty() ? "" : ", " + printer.node)
                             : "not attached") +
            "\n";
    for (const Finding& finding : printer.findings) appendFinding(text, finding);
  }
  text += report.anyPrinterAnswers() ? "A printer answers.\n" : "No printer answers.\n";
  return text;
}

Json doctorJson(const ConnectionReport& report) {
  Json printers = Json::array();
  for (const PrinterDiagnosis& printer : report.printers) {
    printers.push_back({{"id", vendorProductText(*printer.model)},
                        {"model", printer.model->modelName},
                        {"link", printer.model->linkKind == LinkKind::ActualUsb ? "usb" : "cdc"},
                        {"present", printer.present},
                        {"usbDevice", printer.usbDevice},
                        {"node", printer.node},
                        {"answers", printer.answers},
                        {"findings", findingsJson(printer.findings)}});
  }
  // "reachable" is the same answer the text gives on its last line.
  return {{"findings", findingsJson(report.general)},
          {"printers", printers},
          {"reachable", report.anyPrinterAnswers()}};
}

}  // namespace z3mq
