/*
 * Writes a file whose name must not be taken beforehand. The constructor refuses a taken name and
 * makes a private temporary through FileBeingWritten. commit() writes the contents and claims the
 * file's own name, once only. Failures throw PrivateFileError with the path in front.
 * pathForDevice derives a file name for each device next to the one given.
 */
#include "record/private_file.h"

#include <utility>

namespace z3mq {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what) {
  throw PrivateFileError(pathText(path) + ": " + what);
}

void refuseTaken(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) fail(path, "is a directory; name a file");
  // symlink_status makes a dangling link count as taken too.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
    fail(path, "exists already; it is left as it is (choose another name)");
  }
}

// The file's own name only: a taken name is not swapped for another.
FileBeingWritten::Claimed claimItsName(FileBeingWritten& file, const std::filesystem::path& path) {
  const std::string name = pathText(path.filename());
  return file.commitUnderNewName([&name](int attempt) { return attempt == 1 ? name : ""; });
}

}  // namespace

PrivateFile::PrivateFile(std::filesystem::path path) : path_(std::move(path)) {
  refuseTaken(path_);
  file_.emplace(path_, FileAccess::Private);
  // A temporary that could not be made says why only when committed.
  if (file_->temporary().empty()) fail(path_, claimItsName(*file_, path_).error);
}

PrivateFile::~PrivateFile() = default;

void PrivateFile::commit(std::string_view contents) {
  if (!file_) fail(path_, "written already");
  file_->write(contents);
  const FileBeingWritten::Claimed claimed = claimItsName(*file_, path_);
  // file_ is released whether or not the claim worked, so a second commit() fails with "written
  // already".
  file_.reset();
  if (!claimed.error.empty()) {
    std::error_code ignored;
    // A name taken between the constructor's check and this claim is reported as such.
    if (std::filesystem::exists(std::filesystem::symlink_status(path_, ignored))) {
      fail(path_, "appeared meanwhile; it is left as it is");
    }
    fail(path_, claimed.error);
  }
}

std::filesystem::path pathForDevice(const std::filesystem::path& path, std::string_view device) {
  // A folder stays what it is, to be refused as such.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return path;
  // Example: path "log.txt" and device "\\.\COM5" give "log-COM5.txt" in the same folder. A device
  // name with no slash is used whole, since npos + 1 wraps to 0.
  std::string name(device.substr(device.find_last_of("/\\") + 1));
  for (char& c : name) {
    if (c == ':' || c == '?' || c == '*') c = '_';
  }
  std::filesystem::path result = path.parent_path();
  result /= path.stem().string() + "-" + name + path.extension().string();
  return result;
}

}  // namespace z3mq
