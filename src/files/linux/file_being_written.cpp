/*
 * Saves a file on POSIX systems by writing a uniquely named temporary beside the target, flushing
 * it, then renaming it into place. The constructor resolves the target and opens the temporary
 * exclusively, write appends to it, and commit or commitUnderNewName finishes it. Platform keeps
 * the descriptor, both paths and the first failure, so a failure at any step comes out of the
 * commit call. Clearing the temporary path after a successful rename is what stops the destructor
 * from unlinking the saved file, and each rename is followed by a folder flush so the new entry
 * survives a crash.
 */
#include "files/file_being_written.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace z3mq {
namespace fs = std::filesystem;

namespace {

// Joins the step that failed with the system's text for the errno value.
std::string errorText(const std::string& step, int error) {
  return step + ": " + std::strerror(error);
}

// A symbolic link is saved through: its target is the file replaced.
fs::path resolvedTarget(const fs::path& target) {
  std::error_code error;
  const fs::path real = fs::canonical(target, error);
  // canonical fails when the target does not exist yet, as on a first save, and the path is then
  // used as given; otherwise every link in the path is resolved, so the rename replaces the file a
  // link points to and not the link itself.
  return error ? target : real;
}

std::optional<std::string> syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errorText("cannot open its folder to flush it", errno);
  // Some file systems cannot flush a folder; they keep its entries safe by other means.
  const bool failed = ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS;
  // errno is read before close, which could overwrite it.
  const int error = errno;
  ::close(fd);
  if (failed) return errorText("cannot flush its folder", error);
  return std::nullopt;
}

// Renames `from` to `to` unless `to` exists, in one step that holds against other programs and
// threads; errno is EEXIST when the name is taken.
bool claimName(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only EINVAL and ENOSYS mean the call itself is unsupported; EEXIST and other failures return
  // false with errno left for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without such a rename: a new hard link fails just as well on a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

struct FileBeingWritten::Platform {
  fs::path target;
  fs::path temporary;
  // -1 when no temporary is open: construction failed or finish already ran.
  int fd = -1;
  // The first failure only; later steps test it and never overwrite it, so commit reports the step
  // that failed first.
  std::string error;

  // Flushes and closes the temporary; false (with the reason kept) when either fails.
  bool finish() {
    // The flush is skipped once something has failed, but close always runs so the descriptor is
    // released.
    if (error.empty() && ::fsync(fd) != 0) error = errorText("cannot flush it", errno);
    if (::close(fd) != 0 && error.empty()) error = errorText("cannot close it", errno);
    fd = -1;
    return error.empty();
  }

  void removeTemporary() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    // temporary is empty after a failed construction or after a rename moved it into place, so
    // neither a name this object never created nor the saved file is unlinked.
    if (!temporary.empty()) ::unlink(temporary.c_str());
    temporary.clear();
  }
};

FileBeingWritten::FileBeingWritten(const fs::path& target, FileAccess access)
    : platform_(std::make_unique<Platform>()) {
  Platform& p = *platform_;
  p.target = resolvedTarget(target);
  const fs::path folder = p.target.parent_path().empty() ? "." : p.target.parent_path();
  // A file the user made private stays private; every other replaced file keeps its mode too.
  struct stat existing {};
  // Only a regular file counts as replaced; a missing target leaves the mode to the umask.
  const bool replacing = ::stat(p.target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  // The mode is given at open, so a Private file is never readable by others even briefly; the
  // umask can only remove bits from it.
  const mode_t mode = access == FileAccess::Private ? 0600 : 0666;
  // Only a name collision (EEXIST) tries a fresh random name, up to 100 times; any other error
  // stops at once.
  for (int attempt = 0; attempt < 100 && p.fd < 0; ++attempt) {
    p.temporary = folder / temporaryName(p.target);
    p.fd = ::open(p.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (p.fd < 0 && errno != EEXIST) break;
  }
  if (p.fd < 0) {
    p.error = errorText("cannot create a file in " + pathText(folder), errno);
    p.temporary.clear();
    return;
  }
  // Takes the permission bits of the file being replaced; if this fails the kept error makes every
  // write do nothing and commit return it.
  if (replacing && access == FileAccess::Usual && ::fchmod(p.fd, existing.st_mode & 07777) != 0) {
    p.error = errorText("cannot keep the mode of " + pathText(p.target), errno);
  }
}

FileBeingWritten::~FileBeingWritten() {
  platform_->removeTemporary();
}

const fs::path& FileBeingWritten::temporary() const {
  return platform_->temporary;
}

bool FileBeingWritten::write(std::string_view bytes) {
  Platform& p = *platform_;
  while (p.error.empty() && !bytes.empty()) {
    const ssize_t written = ::write(p.fd, bytes.data(), bytes.size());
    // A write interrupted by a signal is retried.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes sets no errno, so it is reported as no space left.
      p.error = errorText("cannot write it", written < 0 ? errno : ENOSPC);
      break;
    }
    // A partial write is continued from where it stopped.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return p.error.empty();
}

std::optional<std::string> FileBeingWritten::commit() {
  Platform& p = *platform_;
  // fd below zero here means construction failed, and its reason is in error.
  if (p.fd < 0 || !p.finish()) return p.error;
  // rename replaces the target in one step, so readers see the old file or the new one, never a
  // mix.
  if (::rename(p.temporary.c_str(), p.target.c_str()) != 0) {
    return errorText("cannot rename " + pathText(p.temporary), errno);
  }
  p.temporary.clear();
  return syncFolder(p.target.parent_path().empty() ? "." : p.target.parent_path());
}

FileBeingWritten::Claimed FileBeingWritten::commitUnderNewName(
    const std::function<std::string(int attempt)>& name) {
  Platform& p = *platform_;
  if (p.fd < 0 || !p.finish()) return {{}, p.error};
  const fs::path folder = p.target.parent_path().empty() ? "." : p.target.parent_path();
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::string next = name(attempt);
    if (next.empty()) break;
    const fs::path path = folder / next;
    if (claimName(p.temporary, path)) {
      p.temporary.clear();
      // The file already has its new name when the folder flush fails; the error comes back with
      // an empty path.
      if (auto failure = syncFolder(folder)) return {{}, *failure};
      return {path, {}};
    }
    // A taken name moves on to the next attempt; any other failure stops at once.
    if (errno != EEXIST) return {{}, errorText("cannot save it as " + pathText(path), errno)};
  }
  return {{}, "every name tried in " + pathText(folder) + " is taken"};
}

std::optional<std::string> replaceFileWhole(const fs::path& path, std::string_view contents,
                                            FileAccess access) {
  FileBeingWritten file(path, access);
  // Its result is not needed: a failed write is kept and commit returns it.
  file.write(contents);
  return file.commit();
}

std::optional<std::string> createFolders(const fs::path& folder, FileAccess access) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return std::nullopt;
  // Parents are made first; the root's parent is itself, which ends the recursion. For a/b/c with
  // only a present, a/b is made, then a/b/c.
  if (const fs::path parent = folder.parent_path(); !parent.empty() && parent != folder) {
    if (auto failure = createFolders(parent, access)) return failure;
  }
  // EEXIST passes, so a folder made meanwhile by another program counts as made; folders already
  // there keep their mode.
  if (::mkdir(folder.c_str(), access == FileAccess::Private ? 0700 : 0777) != 0 &&
      errno != EEXIST) {
    return errorText("cannot create " + pathText(folder), errno);
  }
  return std::nullopt;
}

}  // namespace z3mq
