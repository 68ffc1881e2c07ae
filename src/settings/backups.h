#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "settings/json_fields.h"

namespace z3mq {

// A backup that could not be saved, or a backups folder that cannot be found or read.
class BackupError : public std::runtime_error {
 public:
  explicit BackupError(const std::string& message) : std::runtime_error(message) {}
};

// <user state folder>/z3mq/backups: $XDG_STATE_HOME (when absolute) or ~/.local/state on Linux,
// %LOCALAPPDATA% on Windows. Throws BackupError when there is none.
std::filesystem::path backupDirectory();

// The key a backup holds beside the settings: {"savedAt": "20261213T211500Z"}. Every value of
// such a document came from the printer, so that it is written back whole, without the checks
// that guard what a person types.
inline constexpr std::string_view kBackupKey = "backup";

// Saves a printer's document (as read before a write) as <model>_<serial>_<UTC time>.json in the
// backup directory, private to the user and flushed to the disk, creating the folder private;
// a name already taken, by this program or another, is never replaced. Returns the file's path.
// Throws BackupError when it cannot be saved, so that nothing is written without its backup.
std::string saveBackup(const Json& printerDocument, std::chrono::system_clock::time_point now);

// saveBackup as a service, so that the window's tests keep their backups to themselves.
using SaveBackup = std::function<std::string(const Json& printerDocument)>;
// saveBackup at the present time.
std::string saveBackupNow(const Json& printerDocument);

struct BackupEntry {
  std::string path;
  std::string time;  // "2026-12-12T19:38:03Z", from the file name
  std::string family;
  std::string model;
  std::string serialNumber;
  int sequence = 1;  // n of "-n" after the time, when several backups share a second
};

struct BackupList {
  std::vector<BackupEntry> backups;  // newest first
  std::vector<std::string> damaged;  // "<path>: why", for files named as backups that are not
};

// The backups in the backup directory; files not named as backups are left out. Throws
// BackupError when the folder exists but cannot be read.
BackupList listBackups();

// The command that writes a backup back to the printer at devicePath, and to no other: a backup
// names its printer's serial number, which write compares with the printer's.
std::string restoreCommand(const std::string& devicePath, const std::string& backup);

}  // namespace z3mq
