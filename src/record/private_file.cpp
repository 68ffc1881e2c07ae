#include "record/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <random>
#else
#include <unistd.h>
#endif

namespace z3mq {
namespace {

std::string shown(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what) {
  throw PrivateFileError(shown(path) + ": " + what);
}

[[noreturn]] void failWithErrno(const std::filesystem::path& path, const std::string& what,
                                int error) {
  fail(path, what + ": " + std::strerror(error));
}

#ifdef _WIN32

int createTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path;
    temporary += L"." + std::to_wstring(random()) + L".part";
    const int fd = ::_wopen(temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int writeSome(int fd, const char* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 20)));
}
int flushFile(int fd) {
  return ::_commit(fd);
}
int closeFile(int fd) {
  return ::_close(fd);
}
void removeFile(const std::filesystem::path& path) {
  ::_wunlink(path.c_str());
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
bool nameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          int& error) {
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD code = ::GetLastError();
  error = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? EEXIST : EIO;
  return false;
}

#else

int createTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
  std::string pattern = path.string() + ".XXXXXX";
  // mkstemp creates the file for its owner only (0600).
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) temporary = pattern;
  return fd;
}

int writeSome(int fd, const char* data, std::size_t size) {
  return static_cast<int>(::write(fd, data, size));
}
int flushFile(int fd) {
  return ::fsync(fd);
}
int closeFile(int fd) {
  return ::close(fd);
}
void removeFile(const std::filesystem::path& path) {
  ::unlink(path.c_str());
}

// A hard link fails when the name is taken, where a rename would replace the file. File systems
// without hard links are given a rename after a last look.
bool nameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          int& error) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  error = errno;
  if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP) return false;
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) {
    error = EEXIST;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = errno;
  return false;
}

#endif

void refuseTaken(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) fail(path, "is a directory; name a file");
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
    fail(path, "exists already; it is left as it is (choose another name)");
  }
}

}  // namespace

PrivateFile::PrivateFile(std::filesystem::path path) : path_(std::move(path)) {
  refuseTaken(path_);
  fd_ = createTemporary(path_, temporary_);
  if (fd_ < 0) failWithErrno(path_, "cannot create a file there", errno);
}

PrivateFile::~PrivateFile() {
  if (fd_ < 0) return;
  closeFile(fd_);
  removeFile(temporary_);
}

void PrivateFile::commit(std::string_view contents) {
  if (fd_ < 0) fail(path_, "written already");
  const int fd = std::exchange(fd_, -1);
  const auto abandon = [&](const std::string& what, int error) {
    closeFile(fd);
    removeFile(temporary_);
    failWithErrno(path_, what, error);
  };
  while (!contents.empty()) {
    const int written = writeSome(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) abandon("cannot write", written < 0 ? errno : EIO);
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  if (flushFile(fd) != 0) abandon("cannot flush", errno);
  if (closeFile(fd) != 0) {
    const int error = errno;
    removeFile(temporary_);
    failWithErrno(path_, "cannot close", error);
  }
  int error = 0;
  if (!nameWithoutReplacing(temporary_, path_, error)) {
    removeFile(temporary_);
    if (error == EEXIST) fail(path_, "appeared meanwhile; it is left as it is");
    failWithErrno(path_, "cannot give the file its name", error);
  }
}

std::filesystem::path pathForDevice(const std::filesystem::path& path, std::string_view device) {
  // A folder stays what it is, to be refused as such.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return path;
  std::string name(device.substr(device.find_last_of("/\\") + 1));
  for (char& c : name) {
    if (c == ':' || c == '?' || c == '*') c = '_';
  }
  std::filesystem::path result = path.parent_path();
  result /= path.stem().string() + "-" + name + path.extension().string();
  return result;
}

}  // namespace z3mq
