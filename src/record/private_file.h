#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/file_being_written.h"

namespace z3mq {

// A file the user keeps that may hold secrets (a recording, a support report). Its place is
// claimed when it is made, before any work starts, so that a path it cannot go to is refused
// first; its contents go to a private temporary beside it (readable by the owner only), are
// flushed, and take the file's name only when whole: a crash never leaves half a file under it,
// and no existing file is ever replaced.
class PrivateFile {
 public:
  // Throws PrivateFileError when the file exists already, is a directory, or nothing can be
  // created beside it.
  explicit PrivateFile(std::filesystem::path path);
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the contents and gives them the file's name; once only. Throws PrivateFileError when
  // a write, the flush or the naming fails (a file that appeared under the name meanwhile
  // included); the temporary is then gone.
  void commit(std::string_view contents);

 private:
  std::filesystem::path path_;
  std::optional<FileBeingWritten> file_;  // empty once committed
};

class PrivateFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "report.jsonl" with "/dev/ttyACM0" gives "report-ttyACM0.jsonl": one file per printer.
std::filesystem::path pathForDevice(const std::filesystem::path& path, std::string_view device);

}  // namespace z3mq
