/*
 * The Windows side of the same save: a temporary is opened with CREATE_NEW beside the resolved
 * target, written in chunks, flushed, then moved over the target or onto the first free new name.
 * Platform holds the handle, both paths and the first failure, which commit or commitUnderNewName
 * returns. MOVEFILE_WRITE_THROUGH makes each move return only once it is on disk, so no separate
 * folder flush is done, and FileAccess is not used.
 */
#include "files/file_being_written.h"

#include <windows.h>

#include <cstdio>

namespace z3mq {
namespace fs = std::filesystem;

namespace {

// Formats the system's message for a Win32 error code, or "error N" when there is none, with the
// trailing CR and LF trimmed.
std::string errorText(const std::string& step, DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  return step + ": " + reason;
}

fs::path folderOf(const fs::path& target) {
  // A bare file name lies in the current folder.
  return target.parent_path().empty() ? fs::path(L".") : target.parent_path();
}

}  // namespace

// Files inherit the access of their folder: the user's profile folders are private to the user,
// so FileAccess needs nothing more here.
struct FileBeingWritten::Platform {
  fs::path target;
  fs::path temporary;
  // INVALID_HANDLE_VALUE while no temporary is open.
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string error;

  bool finish() {
    // The flush is skipped after an earlier failure, but the handle is always closed.
    if (error.empty() && !FlushFileBuffers(file))
      error = errorText("cannot flush it", GetLastError());
    if (!CloseHandle(file) && error.empty()) error = errorText("cannot close it", GetLastError());
    file = INVALID_HANDLE_VALUE;
    return error.empty();
  }

  void removeTemporary() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    // Empty after a failed creation or a completed move, so neither a foreign file nor the saved
    // one is deleted.
    if (!temporary.empty()) DeleteFileW(temporary.c_str());
    temporary.clear();
  }
};

FileBeingWritten::FileBeingWritten(const fs::path& target, FileAccess)
    : platform_(std::make_unique<Platform>()) {
  Platform& p = *platform_;
  std::error_code error;
  const fs::path real = fs::canonical(target, error);
  p.target = error ? target : real;
  const fs::path folder = folderOf(p.target);
  DWORD failure = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && p.file == INVALID_HANDLE_VALUE; ++attempt) {
    p.temporary = folder / temporaryName(p.target);
    // Share mode 0 keeps others from opening the temporary while it is written; CREATE_NEW fails
    // with ERROR_FILE_EXISTS on a taken name, which alone retries, up to 100 times.
    p.file = CreateFileW(p.temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (p.file == INVALID_HANDLE_VALUE) failure = GetLastError();
    if (p.file == INVALID_HANDLE_VALUE && failure != ERROR_FILE_EXISTS) break;
  }
  if (p.file == INVALID_HANDLE_VALUE) {
    p.error = errorText("cannot create a file in " + pathText(folder), failure);
    // Cleared so the destructor does not delete a name this object never created.
    p.temporary.clear();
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
    // WriteFile counts bytes in a DWORD, so at most 1 MiB goes in each call: 3 MiB takes three
    // calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    // A call that writes nothing is treated as a failure, so the loop cannot spin forever.
    if (!WriteFile(p.file, bytes.data(), chunk, &written, nullptr) || written == 0) {
      p.error = errorText("cannot write it", GetLastError());
      break;
    }
    bytes.remove_prefix(written);
  }
  return p.error.empty();
}

std::optional<std::string> FileBeingWritten::commit() {
  Platform& p = *platform_;
  // An invalid handle here means construction failed, and error holds why.
  if (p.file == INVALID_HANDLE_VALUE || !p.finish()) return p.error;
  if (!MoveFileExW(p.temporary.c_str(), p.target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return errorText("cannot rename " + pathText(p.temporary), GetLastError());
  }
  p.temporary.clear();
  return std::nullopt;
}

FileBeingWritten::Claimed FileBeingWritten::commitUnderNewName(
    const std::function<std::string(int attempt)>& name) {
  Platform& p = *platform_;
  if (p.file == INVALID_HANDLE_VALUE || !p.finish()) return {{}, p.error};
  const fs::path folder = folderOf(p.target);
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::string next = name(attempt);
    if (next.empty()) break;
    const fs::path path = folder / pathFromUtf8(next);
    // Without MOVEFILE_REPLACE_EXISTING the rename fails on a taken name: the claim is exclusive.
    if (MoveFileExW(p.temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
      p.temporary.clear();
      return {path, {}};
    }
    const DWORD error = GetLastError();
    // Both codes mean the name is taken, so the next attempt is tried; anything else stops.
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      return {{}, errorText("cannot save it as " + pathText(path), error)};
    }
  }
  // Reached after 1000 taken names or when name returns an empty string.
  return {{}, "every name tried in " + pathText(folder) + " is taken"};
}

std::optional<std::string> replaceFileWhole(const fs::path& path, std::string_view contents,
                                            FileAccess access) {
  FileBeingWritten file(path, access);
  // The write's result is not needed: a failure is kept and commit returns it.
  file.write(contents);
  return file.commit();
}

std::optional<std::string> createFolders(const fs::path& folder, FileAccess) {
  std::error_code error;
  // Creates any missing parents as well; a folder that already exists is no error.
  fs::create_directories(folder, error);
  if (error) return "cannot create " + pathText(folder) + ": " + error.message();
  return std::nullopt;
}

}  // namespace z3mq
