/*
 * Builds the support report. It claims the output file before talking to anything, captures the
 * doctor's findings as text, then reads each printer with a recording attached. The whole JSON
 * object is committed in one write at the end. Each printer entry carries its read's exit code,
 * its settings with secrets masked and its recording text, so a printer whose read failed still
 * appears, together with its error. A file that cannot be created or committed becomes BadInput.
 */
#include "cli/support_report.h"

#include <ostream>
#include <sstream>

#include "cli/doctor_command.h"
#include "cli/printer_recording.h"
#include "cli/printer_runner.h"
#include "link/local_time.h"
#include "record/field_recording.h"
#include "record/recording_format.h"
#include "settings/json_fields.h"
#include "settings/secret_settings.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

// "z3mq-report-20260501-140307.json" in the current folder.
std::string defaultReportName() {
  const std::tm local = localTimeOf(std::time(nullptr));
  char name[64];
  // The fixed pattern makes 32 characters plus the terminator, well within the 64-byte buffer.
  std::strftime(name, sizeof name, "z3mq-report-%Y%m%d-%H%M%S.json", &local);
  return name;
}

Json printerEntry(const PrinterTarget& target, const std::string& program,
                  std::chrono::milliseconds settle, std::chrono::milliseconds timeout) {
  std::string recording;
  // The last member is a callback that copies the saved recording's text into the local string,
  // which the entry takes once the read returns.
  RecordTo to{"",         false,
              true,       program,
              {"report"}, [&](const Recording& saved) {
                recording = recordingText(saved); }};
  RunSettings settings{settle, nullptr};
  settings.record = &to;
  // An exit code other than Ok does not end the report: the entry records the code, and the error
  // text too.
  const PrinterReport report = runOnPrinter(&target, settings, readCommand(timeout, {}));
  Json entry{{"device", target.path},
             {"family", familyKey(target.family)},
             {"link", target.linkKind == LinkKind::ActualUsb ? "usb" : "cdc"},
             {"exitCode", static_cast<int>(report.code)}};
  if (report.code != ExitCode::Ok) entry["error"] = report.error;
  entry["settings"] = withSecretsMasked(report.outcome.json);
  entry["recording"] = recording;
  return entry;
}

Json doctorJson(const std::string& text) {
  Json json = Json::parse(text, nullptr, false);
  // Doctor output that parses as JSON is embedded as structure. Any other text is kept whole as
  // one JSON string.
  return json.is_discarded() ? Json(text) : json;
}

}  // namespace

ExitCode writeSupportReport(const std::string& output, const PrinterTarget* device,
                            const std::string& program, std::chrono::milliseconds settle,
                            std::chrono::milliseconds timeout, std::ostream& out) {
  // An empty output name picks the time-stamped default.
  const std::string name = output.empty() ? defaultReportName() : output;
  std::optional<PrivateFile> file;
  try {
    // The file is claimed before the doctor or any printer is asked, so a path that cannot be
    // written fails before any conversation.
    file.emplace(pathFromUtf8(name));
  } catch (const PrivateFileError& error) {
    throw CliError(ExitCode::BadInput, std::string("cannot write the report: ") + error.what());
  }
  std::ostringstream doctorText;
  // The doctor writes into a string stream, so its findings go into the report and not to out.
  runDoctor(device, true, settle, timeout, doctorText);
  const std::vector<PrinterTarget> printers =
      device != nullptr ? std::vector<PrinterTarget>{*device} : attachedTargets();
  Json entries = Json::array();
  for (const PrinterTarget& printer : printers) {
    entries.push_back(printerEntry(printer, program, settle, timeout));
  }
  const Json report{{"report", "z3mq support report"},
                    {"program", program},
                    {"platform", platformName()},
                    {"doctor", doctorJson(doctorText.str())},
                    {"printers", entries}};
  try {
    // The replace handler keeps invalid UTF-8 in printer texts from throwing: such bytes are
    // dumped as U+FFFD. The dump is indented by two spaces.
    file->commit(report.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
  } catch (const PrivateFileError& error) {
    throw CliError(ExitCode::BadInput, std::string("cannot write the report: ") + error.what());
  }
  out << "wrote the support report to " << name << "\n"
      << "  it holds: the program's version and the platform, the doctor's findings, "
      << printers.size() << (printers.size() == 1 ? " printer" : " printers")
      << " with identity, settings as read (Wi-Fi password and PIN code as ********) and the "
         "recorded "
         "conversation (redacted)\n"
      << "  nothing was written to any printer\n";
  out.flush();
  return ExitCode::Ok;
}

}  // namespace z3mq
