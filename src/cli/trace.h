#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_being_written.h"
#include "link/message.h"
#include "record/secret_bytes.h"

namespace z3mq {

// A transcript for support tickets: every request written and every message received, with the
// time, a name, its key fields and its bytes. Written from the main thread and the receive worker.
// A secret's bytes show as "**" (it is meant to be attached to tickets), and the file is still
// private to the user as it names the printers and their networks; it is written beside its path
// and takes its place when finished, so a trace that was already there stays until the new one is
// complete.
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
            std::span<const std::uint8_t> bytes, const std::vector<SecretSpan>& secrets);

  void append(const std::string& text);

  std::mutex mutex_;
  std::string path_;
  FileBeingWritten file_;
};

}  // namespace z3mq
