#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/printer_commands.h"
#include "link/printer_models.h"
#include "record/field_recording.h"

namespace z3mq {

class PrinterProgress;
class Trace;
struct RecordTo;

// A printer named by its node, with what is behind it.
struct PrinterTarget {
  std::string path;
  PrinterFamily family = PrinterFamily::None;
  LinkKind linkKind = LinkKind::SerialEmulate;
  bool familyGiven = false;  // by the user, rather than told by the node's USB ids
};

// --device PATH [--family] [--link]: the family and link kind of a node that discovery knows come
// from its ids unless given; for any other node (a pseudo-terminal, a COM port) the family must
// be given unless the name tells it, and the link kind defaults to what the name tells (a
// printer-class link for /dev/usb/ and lp nodes on Linux, serial emulation otherwise). Throws
// CliError(BadInput) when the family cannot be told.
PrinterTarget deviceTarget(const std::string& path, std::optional<PrinterFamily> family,
                           std::optional<LinkKind> linkKind);

// Every known printer attached, in enumeration order.
std::vector<PrinterTarget> attachedTargets();

struct RunSettings {
  std::chrono::milliseconds settle{1000};  // after opening, before the first request
  Trace* trace = nullptr;
  PrinterProgress* progress = nullptr;  // told what the command is doing, when someone shows it
  const RecordTo* record = nullptr;     // where the conversation is recorded, when it is
};

// The result of a command on one printer.
struct PrinterReport {
  std::string devicePath;
  ExitCode code = ExitCode::Ok;
  std::string error;
  Outcome outcome;
  std::string recordedTo;  // the recording's file, when one was saved
};

// Opens the target (or, without one, the first discovered printer that opens), waits the settle
// time, runs the command and closes the printer again. When a printer of a family the user gave
// sends nothing back at all, the error says that the family may be wrong. With a recording asked
// for, its file is claimed before the printer is opened (unless `claimed` holds it already) and
// saved after it is closed, also when the command was interrupted.
PrinterReport runOnPrinter(const PrinterTarget* target, const RunSettings& settings,
                           const PrinterCommand& command,
                           std::unique_ptr<FieldRecording> claimed = nullptr);

}  // namespace z3mq
