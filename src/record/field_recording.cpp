#include "record/field_recording.h"

#include "record/recording_format.h"
#include "record/redaction.h"

namespace z3mq {

void FieldRecording::save(RecordingHeader header) {
  Recording recording = recorder_.recording(std::move(header));
  if (redact_) redactSecrets(recording);
  file_.commit(recordingText(recording));
}

std::string_view platformName() {
#ifdef _WIN32
  return "windows";
#else
  return "linux";
#endif
}

}  // namespace z3mq
