#pragma once

#include <memory>
#include <string>

#include "app/printer_read_record.h"
#include "app/program_options.h"
#include "link/diagnostics.h"
#include "link/link.h"
#include "record/field_recording.h"

namespace z3mq {

// The window's --record FILE [--redact]: every conversation with a printer while the program
// runs, in one file saved when it ends.
class WindowRecording {
 public:
  // Null without --record. Claims the file and taps the link, before the link is ever opened;
  // throws PrivateFileError when the file cannot be had.
  static std::unique_ptr<WindowRecording> start(const ProgramOptions& options, Link& link);

  WindowRecording(const std::string& path, bool redact, Link& link);

  // Closes the link and saves the recording under the program's name, with the identity that
  // the printer of the last connection gave; says where, or why not, through say. False when it
  // was not saved.
  bool finish(const std::string& program, const PrinterReadRecord& printer, const Diagnostics& say);

 private:
  FieldRecording recording_;
  Link& link_;
};

}  // namespace z3mq
