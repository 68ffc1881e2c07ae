/*
 * Implements `z3mq backups` on top of listBackups. Every entry goes into a JSON array, and without
 * --json it is also printed as its own text line as it comes; the JSON is printed only after the
 * loop. A BackupError becomes CliError(BadInput).
 */
#include "cli/backups_command.h"

#include "cli/cli_error.h"
#include "files/file_being_written.h"
#include "settings/backups.h"

namespace z3mq {

int listBackupsCommand(bool json, std::ostream& out, std::ostream& err) {
  BackupList list;
  try {
    list = listBackups();
  } catch (const BackupError& error) {
    throw CliError(ExitCode::BadInput, error.what());
  }
  Json entries = Json::array();
  for (const BackupEntry& entry : list.backups) {
    entries.push_back({{"path", entry.path},
                       {"time", entry.time},
                       {"family", entry.family},
                       {"model", entry.model},
                       {"serialNumber", entry.serialNumber}});
    if (!json) {
      out << entry.time << "  " << entry.family << "  " << entry.model << "  SN "
          << entry.serialNumber << "  " << entry.path << '\n';
    }
  }
  // A damaged file is named and passed over: the other backups stay usable.
  for (const std::string& damaged : list.damaged) err << "z3mq: skipped " << damaged << '\n';
  if (json) out << entries.dump(2) << '\n';
  // Only the text form names the empty folder; the JSON form prints "[]".
  if (!json && list.backups.empty()) {
    out << "no backups in " << pathText(backupDirectory()) << '\n';
  }
  out.flush();
  // Damaged files do not change the status: once the list could be read, the result is Ok.
  return static_cast<int>(ExitCode::Ok);
}

}  // namespace z3mq
