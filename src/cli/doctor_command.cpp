#include "cli/doctor_command.h"

#include <ostream>

#include "cli/doctor_report.h"
#include "cli/printer_runner.h"
#include "link/connection_doctor.h"

namespace z3mq {
namespace {

// Opens the node as every command does and times the identity exchange of its family.
ProbeResult probePrinter(const std::string& node, const PrinterModel& model,
                         std::chrono::milliseconds settle, std::chrono::milliseconds timeout) {
  const PrinterTarget target{node, model.family, model.linkKind};
  std::chrono::milliseconds elapsed{0};
  const PrinterCommand timedInfo = [&](PrinterChannel& channel) {
    const auto start = std::chrono::steady_clock::now();
    Outcome outcome = infoCommand(timeout)(channel);
    elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return outcome;
  };
  const PrinterReport report = runOnPrinter(&target, {settle, nullptr}, timedInfo);
  if (report.code != ExitCode::Ok) return {false, report.error, elapsed};
  const std::string first = report.outcome.lines.empty() ? "" : report.outcome.lines.front();
  return {true, first, elapsed};
}

}  // namespace

ExitCode runDoctor(bool json, std::chrono::milliseconds settle, std::chrono::milliseconds timeout,
                   std::ostream& out) {
  const ConnectionReport report =
      diagnoseSystemConnections([&](const std::string& node, const PrinterModel& model) {
        return probePrinter(node, model, settle, timeout);
      });
  if (json) {
    out << doctorJson(report).dump(2) << '\n';
  } else {
    out << doctorText(report);
  }
  out.flush();
  return report.anyPrinterAnswers() ? ExitCode::Ok : ExitCode::NoPrinter;
}

}  // namespace z3mq
