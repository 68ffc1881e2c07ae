#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "record/recording.h"

namespace z3mq {

// A recording is a file of JSON Lines: a header line, one line per event, and an end line, so
// that a cut-off file is told from a whole one. Bytes are lower-case hexadecimal.
// docs/recordings.md describes every field.

// A file that is not a recording this program can replay: the line (from 1) and what is wrong.
class RecordingError : public std::runtime_error {
 public:
  RecordingError(std::size_t line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

std::string recordingText(const Recording& recording);

// Bytes as the file writes them: two lower-case hexadecimal digits each, nothing between.
std::string hexText(std::span<const std::uint8_t> bytes);

// Throws RecordingError.
Recording parseRecording(std::string_view text);

}  // namespace z3mq
