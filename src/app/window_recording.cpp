/*
 * Records the link's conversations for the window into one file. start makes a recording only when
 * a record path was given, and the constructor hands the link the recording's tap at once. finish
 * closes the link, builds the header from the link and from the identity of the last printer read,
 * and saves the file. A save that fails is reported through say and returned as false rather than
 * thrown.
 */
#include "app/window_recording.h"

#include "record/link_header.h"
#include "settings/settings_file.h"

namespace z3mq {

std::unique_ptr<WindowRecording> WindowRecording::start(const ProgramOptions& options, Link& link) {
  // An empty --record value means no recording, and the caller gets null.
  if (options.record.empty()) return nullptr;
  return std::make_unique<WindowRecording>(options.record, options.redact, link);
}

WindowRecording::WindowRecording(const std::string& path, bool redact, Link& link)
    : recording_(pathFromUtf8(path), redact), link_(link) {
  link_.setTap(&recording_.tap());
}

namespace {

void addIdentityToHeader(const PrinterReadRecord& printer, PrinterFamily family,
                         RecordingHeader& header) {
  // Both families' identities name these three alike.
  const auto take = [&header](const auto& identity) {
    header.model = identity.modelName;
    header.firmware = identity.firmwareVersion;
    header.serial = identity.serialNumber;
  };
  // Only the Z3M and Q470 families add an identity; for any other family the header keeps what
  // linkHeader put in it.
  if (family == PrinterFamily::Z3M) take(printer.z3mIdentity());
  if (family == PrinterFamily::Q470) take(printer.q470().identity);
}

}  // namespace

bool WindowRecording::finish(const std::string& program, const PrinterReadRecord& printer,
                             const Diagnostics& say) {
  link_.close();
  RecordingHeader header = linkHeader(link_, program);
  addIdentityToHeader(printer, link_.session().family, header);
  try {
    recording_.save(std::move(header));
  } catch (const PrivateFileError& error) {
    say(std::string("the recording was not saved: ") + error.what());
    return false;
  }
  // The UTF-8 bytes of the path are copied one by one into a std::string for the message.
  const std::u8string path = recording_.path().u8string();
  say("recorded the conversations in " + std::string(path.begin(), path.end()));
  return true;
}

}  // namespace z3mq
