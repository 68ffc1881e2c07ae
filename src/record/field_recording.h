#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "record/link_recorder.h"
#include "record/private_file.h"
#include "record/recording.h"

namespace z3mq {

// A recording of one printer's conversation, on its way to a file when given one: the file is
// claimed at once (so that a path it cannot go to is refused before anything reaches the
// printer), the link's bytes are recorded through tap(), and save() writes them, redacted when
// asked.
class FieldRecording {
 public:
  // Throws PrivateFileError.
  FieldRecording(const std::optional<std::filesystem::path>& path, bool redact);

  LinkTap& tap() { return recorder_; }
  // Empty when the recording is kept in memory only.
  std::filesystem::path path() const { return file_ ? file_->path() : std::filesystem::path(); }

  // The recording under this header, redacted when asked, written to the file if there is one
  // (once). Throws PrivateFileError.
  Recording save(RecordingHeader header);

 private:
  std::optional<PrivateFile> file_;
  LinkRecorder recorder_;
  const bool redact_;
};

// "linux" or "windows": where this program runs.
std::string_view platformName();

}  // namespace z3mq
