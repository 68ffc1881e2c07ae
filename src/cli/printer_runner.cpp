/*
 * Resolves which printer to talk to and runs one command on it. deviceTarget builds a target from
 * a path, and attachedTargets lists what discovery finds. runOnPrinter opens the link, runs the
 * command through a PrinterChannel and saves the recording. A CliError or DocumentError from the
 * command ends up in the returned PrinterReport rather than propagating.
 */
#include "cli/printer_runner.h"

#include <filesystem>
#include <thread>

#include "cli/printer_channel.h"
#include "cli/printer_recording.h"
#include "cli/trace.h"
#include "codec/text.h"
#include "link/connection_findings.h"
#include "link/device_link.h"
#include "link/interruption.h"
#include "settings/document_error.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

// Both families ignore the other's requests, so silence is what a wrong --family looks like.
std::string wrongFamilyHint(PrinterFamily given) {
  // Any family other than Q470 is answered with Q470.
  const PrinterFamily other =
      given == PrinterFamily::Q470 ? PrinterFamily::Z3M : PrinterFamily::Q470;
  return "; nothing came back from the printer: if it is a " + familyName(other) +
         " printer, try --family " + std::string(familyKey(other)) +
         " (\"z3mq list\" shows the family of every printer known by its USB ids)";
}

// A recording that cannot be saved fails a command that went well; one that failed keeps its
// own code and says both.
void saveRecordingOf(FieldRecording& recording, const RecordTo& to, Link& link,
                     PrinterReport& report) {
  try {
    saveRecording(recording, to, link, report.outcome.json, report.code);
    report.recordedTo = recording.path().string();
  } catch (const CliError& error) {
    // A recording failure sets the code only when the command went well; otherwise its text is
    // appended after "; ".
    if (report.code == ExitCode::Ok) {
      report.code = error.code();
      report.error = error.what();
    } else {
      report.error += std::string("; ") + error.what();
    }
  }
}

}  // namespace

PrinterTarget deviceTarget(const std::string& path, std::optional<PrinterFamily> family,
                           std::optional<LinkKind> linkKind) {
  // Each source overrides the one before: the device name's hint, then a matching discovered node,
  // then an explicit family or link kind.
  const DeviceNameHint hint = hintFromDeviceName(path);
  PrinterTarget target{path, hint.family, hint.linkKind};
  for (const DiscoveredPrinter& printer : enumerateUsbPrinters()) {
    if (printer.nodePath != path) continue;
    target.family = printer.model->family;
    target.linkKind = printer.model->linkKind;
  }
  if (family) target.family = *family;
  // Needed by runOnPrinter, which adds the wrong-family hint only when the family was given.
  target.familyGiven = family.has_value();
  if (linkKind) target.linkKind = *linkKind;
  // A node that is not there is the first thing to say: no family would make it open.
  std::error_code error;
  // Checked only when no family is known. An explicit family on a missing node goes on to the
  // open, which then fails there.
  if (target.family == PrinterFamily::None && std::filesystem::path(path).is_absolute() &&
      !std::filesystem::exists(std::filesystem::path(path), error)) {
    throw CliError(ExitCode::NoPrinter, "cannot open " + path +
                                            ": No such file or directory (\"z3mq list\" shows "
                                            "the printers attached)");
  }
  if (target.family == PrinterFamily::None) {
    throw CliError(ExitCode::BadInput,
                   path +
                       " is not a printer we know by its USB ids; say which family it is "
                       "with --family q470 or --family z3m");
  }
  return target;
}

std::vector<PrinterTarget> attachedTargets() {
  std::vector<PrinterTarget> targets;
  for (const DiscoveredPrinter& printer : enumerateUsbPrinters()) {
    targets.push_back({printer.nodePath, printer.model->family, printer.model->linkKind});
  }
  return targets;
}

PrinterReport runOnPrinter(const PrinterTarget* target, const RunSettings& settings,
                           const PrinterCommand& command, std::unique_ptr<FieldRecording> claimed) {
  takeInterruptsBetweenRequests();
  PrinterReport report;
  std::unique_ptr<FieldRecording> recording = std::move(claimed);
  // A recording claimed by the caller is used as it is; otherwise one is started here. A failure
  // to start returns the report before the printer is opened.
  if (settings.record != nullptr && !recording) {
    try {
      recording = startRecording(*settings.record, target != nullptr ? target->path : "");
    } catch (const CliError& error) {
      report.devicePath = target != nullptr ? target->path : "";
      report.code = error.code();
      report.error = error.what();
      return report;
    }
  }
  std::vector<std::string> diagnostics;
  const std::unique_ptr<DeviceLink> link =
      makeDeviceLink([&diagnostics](std::string_view text) { diagnostics.emplace_back(text); });
  // The tap is set before the open, so the recording holds the whole conversation.
  if (recording) link->setTap(&recording->tap());
  // The channel is made before the open because it becomes the link's message sink.
  PrinterChannel channel(*link, settings.trace);
  channel.setProgress(settings.progress);
  const auto open = [&link, target] {
    return target != nullptr ? link->openPath(target->path, target->family, target->linkKind)
                             : link->open();
  };
  // open returns 0 on failure. devicePath is read after the open so that a printer found by
  // discovery is reported by its node.
  const int opened = open();
  report.devicePath = link->session().devicePath;
  if (opened == 0) {
    report.code = ExitCode::NoPrinter;
    // The link's own diagnostics take precedence; without them, the message depends on whether a
    // path was named.
    report.error = !diagnostics.empty() ? joinedText(diagnostics, "; ")
                   : target != nullptr
                       ? "cannot open " + target->path
                       : "no printer found (known USB ids: " + knownPrinterIdsText() +
                             "); without one, z3mq-printer-sim gives a "
                             "simulated printer for --device";
    return report;
  }
  if (settings.trace != nullptr) {
    settings.trace->note("opened " + report.devicePath);
  }
  // Printers want a moment after the port opens, as the window gives them.
  channel.settle(settings.settle);
  // The reopen function captures link, open and settings by reference, so it is usable only while
  // this call runs. Like the first open, it waits the settle time after opening.
  channel.setReopen([&link, &open, &settings] {
    link->close();
    if (open() == 0) return false;
    std::this_thread::sleep_for(settings.settle);
    return true;
  });
  try {
    report.outcome = command(channel);
    report.code = report.outcome.code;
    report.error = report.outcome.error;
  } catch (const CliError& error) {
    report.code = error.code();
    report.error = error.what();
    // The hint is added only when the family was given, nothing but auxiliary reports came back
    // and every write succeeded: then silence points to the wrong family.
    if (error.code() == ExitCode::NoAnswer && target != nullptr && target->familyGiven &&
        !channel.heardFromPrinter() && !channel.writeFailed()) {
      report.error += wrongFamilyHint(target->family);
    }
  } catch (const DocumentError& error) {
    report.code = ExitCode::BadInput;
    report.error = error.what();
  }
  // The link is closed before the recording is saved, and a recording is saved whatever the
  // command's outcome.
  link->close();
  if (settings.trace != nullptr) settings.trace->note("closed " + report.devicePath);
  if (recording) saveRecordingOf(*recording, *settings.record, *link, report);
  return report;
}

}  // namespace z3mq
