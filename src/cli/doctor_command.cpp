#include "cli/doctor_command.h"

#include <ostream>

#include "cli/doctor_report.h"
#include "cli/printer_runner.h"
#include "link/connection_doctor.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

// Opens the node as every command does and times the identity exchange of its family.
ProbeResult probePrinter(const PrinterTarget& target, std::chrono::milliseconds settle,
                         std::chrono::milliseconds timeout) {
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

ExitCode runDoctor(const PrinterTarget* device, bool json, std::chrono::milliseconds settle,
                   std::chrono::milliseconds timeout, std::ostream& out) {
  if (device != nullptr) {
    // A node named by hand (a serial port, a pseudo-terminal) has no USB device to look at:
    // whether it opens and answers is what there is to tell.
    const ProbeResult probe = probePrinter(*device, settle, timeout);
    if (json) {
      out << Json{{"device", device->path},
                  {"answered", probe.answered},
                  {"detail", probe.detail},
                  {"milliseconds", probe.elapsed.count()}}
                 .dump(2)
          << '\n';
    } else {
      out << device->path << ": "
          << (probe.answered ? "answered (" + probe.detail + ") in " +
                                   std::to_string(probe.elapsed.count()) + " ms"
                             : probe.detail)
          << '\n';
    }
    out.flush();
    return probe.answered ? ExitCode::Ok : ExitCode::NoPrinter;
  }
  const ConnectionReport report =
      diagnoseSystemConnections([&](const std::string& node, const PrinterModel& model) {
        return probePrinter({node, model.family, model.linkKind}, settle, timeout);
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
