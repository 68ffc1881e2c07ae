/*
 * Ties a LinkRecorder to an optional PrivateFile. save() marks the header with the redaction
 * setting, redacts a copy of the events when asked, and commits it to the file. A second save with
 * a file throws from PrivateFile::commit.
 */
#include "record/field_recording.h"

#include "record/recording_format.h"
#include "record/redaction.h"

namespace z3mq {

FieldRecording::FieldRecording(const std::optional<std::filesystem::path>& path, bool redact)
    : redact_(redact) {
  if (path) file_.emplace(*path);
}

Recording FieldRecording::save(RecordingHeader header) {
  header.secrets = redact_ ? kSecretsRedacted : kSecretsPresent;
  Recording recording = recorder_.recording(std::move(header));
  if (redact_) redactSecrets(recording);
  if (file_) file_->commit(recordingText(recording));
  return recording;
}

std::string_view platformName() {
#ifdef _WIN32
  return "windows";
#else
  return "linux";
#endif
}

}  // namespace z3mq
