#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/printer_commands.h"
#include "link/link.h"
#include "record/field_recording.h"

namespace z3mq {

// --record FILE [--redact]: where each printer's conversation is recorded.
struct RecordTo {
  std::string path;         // empty: kept in memory and handed to keep
  bool perPrinter = false;  // --all: the file's name gets the device's name added
  bool redact = false;
  std::string program;                         // "z3mq 1.4.0", for the header
  std::vector<std::string> command;            // the client's arguments, for the header
  std::function<void(const Recording&)> keep;  // gets each recording once saved
};

// Claims the recording file of the printer at devicePath (empty: not known before discovery);
// throws CliError(BadInput) naming the path when it cannot be had, before the printer is opened.
std::unique_ptr<FieldRecording> startRecording(const RecordTo& to, const std::string& devicePath);

// Saves the recording of a command on the link, its header filled from the link, the command
// and its exit status, and the identity it read, if it read one. Throws CliError(BadInput) when
// it cannot be saved.
void saveRecording(FieldRecording& recording, const RecordTo& to, Link& link, const Json& outcome,
                   ExitCode code);

}  // namespace z3mq
