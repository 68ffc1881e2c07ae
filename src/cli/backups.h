#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/json_fields.h"

namespace z3mq {

// $XDG_STATE_HOME/z3mq/backups, else ~/.local/state/z3mq/backups. Throws CliError(BadInput)
// when neither variable is set.
std::filesystem::path backupDirectory();

// Saves a printer's document (as read before a write) as <serial>_<UTC time>.json in the backup
// directory, creating it; returns the file's path. Throws CliError(BadInput) when it cannot be
// saved, so that nothing is written without its backup.
std::string saveBackup(const Json& printerDocument, std::chrono::system_clock::time_point now);

struct BackupEntry {
  std::string path;
  std::string time;  // "2026-12-12T19:38:03Z", from the file name
  std::string family;
  std::string model;
  std::string serialNumber;
};

// The backups in the backup directory, newest first; files that are not settings documents are
// left out.
std::vector<BackupEntry> listBackups();

}  // namespace z3mq
