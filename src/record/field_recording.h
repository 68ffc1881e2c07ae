#pragma once

#include <filesystem>
#include <string_view>

#include "record/link_recorder.h"
#include "record/private_file.h"
#include "record/recording.h"

namespace z3mq {

// A recording of one printer's conversation on its way to a file: the file is claimed at once
// (so that a path it cannot go to is refused before anything reaches the printer), the link's
// bytes are recorded through tap(), and save() writes them, redacted when asked.
class FieldRecording {
 public:
  // Throws PrivateFileError.
  FieldRecording(const std::filesystem::path& path, bool redact) : file_(path), redact_(redact) {}

  LinkTap& tap() { return recorder_; }
  const std::filesystem::path& path() const { return file_.path(); }

  // Throws PrivateFileError.
  void save(RecordingHeader header);

 private:
  PrivateFile file_;
  LinkRecorder recorder_;
  const bool redact_;
};

// "linux" or "windows": where this program runs.
std::string_view platformName();

}  // namespace z3mq
