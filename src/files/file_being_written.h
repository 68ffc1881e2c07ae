#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace z3mq {

// Who may read a file the programs save.
enum class FileAccess {
  // Only the user (0600), from the moment the file exists: backups and traces hold passwords.
  Private,
  // As the user's umask makes new files; a file replaced keeps the mode it had.
  Usual,
};

// A file written beside its target under a unique temporary name, then flushed and renamed into
// place, so that the target is either as it was or complete, and two programs saving at once never
// mix their contents. Destroyed before it is committed, it removes its temporary.
class FileBeingWritten {
 public:
  // Throws nothing: a failure to create the temporary is kept and returned by commit*.
  FileBeingWritten(const std::filesystem::path& target, FileAccess access);
  ~FileBeingWritten();
  FileBeingWritten(const FileBeingWritten&) = delete;
  FileBeingWritten& operator=(const FileBeingWritten&) = delete;

  // False once any write has failed (the reason is kept for commit*).
  bool write(std::string_view bytes);

  // Flushes the file, renames it over the target (a symbolic link keeps its target, which is
  // replaced) and flushes the folder. Returns why it failed, or nullopt.
  std::optional<std::string> commit();
  // Flushes the file, then gives it the first of name(1), name(2), ... in the target's folder that
  // no file has, never replacing one (a claim that holds against other programs and threads), and
  // flushes the folder; an empty name ends the attempts. Returns the path given, or why it failed.
  struct Claimed {
    std::filesystem::path path;
    std::string error;  // empty on success
  };
  Claimed commitUnderNewName(const std::function<std::string(int attempt)>& name);

  // The temporary, for messages.
  const std::filesystem::path& temporary() const;

 private:
  struct Platform;
  std::unique_ptr<Platform> platform_;
};

// Saves `contents` at `path` as FileBeingWritten does; returns why it failed, or nullopt.
std::optional<std::string> replaceFileWhole(const std::filesystem::path& path,
                                            std::string_view contents, FileAccess access);

// Creates a folder and its missing parents; those it creates are private to the user when asked
// (created so, never loosened after). Returns why it failed, or nullopt.
std::optional<std::string> createFolders(const std::filesystem::path& folder, FileAccess access);

// The user's folder for what programs keep between runs: $XDG_STATE_HOME (when absolute), else
// ~/.local/state; %LOCALAPPDATA% on Windows. Throws std::runtime_error when there is none.
std::filesystem::path userStateFolder();

// A path as UTF-8 for messages, whatever the platform's narrow encoding.
inline std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
// A path given as UTF-8.
inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// "<target's name>.<random>.saving", the name being cut so that the whole stays a short name: what
// a program killed while saving leaves says what it was to become.
std::filesystem::path temporaryName(const std::filesystem::path& target);

// A key under which two names in one folder compare equal exactly when they name the same file
// here (Windows folders ignore case).
std::string fileNameKey(std::string_view name);

}  // namespace z3mq
