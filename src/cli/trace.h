#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "files/file_being_written.h"
#include "link/message.h"

namespace z3mq {

// A transcript for support tickets: every request written and every message received, with the
// time, a name, its key fields and its bytes. Written from the main thread and the receive worker.
// It holds what was sent to the printer, Wi-Fi passwords included, so the file is private to the
// user; it is written beside its path and takes its place when finished, so a trace that was
// already there stays until the new one is complete.
class Trace {
 public:
  // `path` is UTF-8. Throws CliError(BadInput) when the file cannot be created.
  explicit Trace(const std::string& path);

  // Puts the transcript in place. Throws CliError(BadInput) when any of it could not be written.
  void finish();

  void note(std::string_view text);
  void sent(std::span<const std::uint8_t> bytes);
  void received(const Message& message);

 private:
  void line(std::string_view direction, const std::string& description,
            std::span<const std::uint8_t> bytes);

  void append(const std::string& text);

  std::mutex mutex_;
  std::string path_;
  FileBeingWritten file_;
};

}  // namespace z3mq
