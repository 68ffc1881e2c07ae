#include "cli/backups_command.h"

#include "cli/backups.h"
#include "cli/cli_error.h"

namespace z3mq {

int listBackupsCommand(bool json, std::ostream& out) {
  const std::vector<BackupEntry> entries = listBackups();
  Json list = Json::array();
  for (const BackupEntry& entry : entries) {
    list.push_back({{"path", entry.path},
                    {"time", entry.time},
                    {"family", entry.family},
                    {"model", entry.model},
                    {"serialNumber", entry.serialNumber}});
    if (!json) {
      out << entry.time << "  " << entry.family << "  " << entry.model << "  SN "
          << entry.serialNumber << "  " << entry.path << '\n';
    }
  }
  if (json) out << list.dump(2) << '\n';
  if (!json && entries.empty()) out << "no backups in " << backupDirectory().string() << '\n';
  out.flush();
  return static_cast<int>(ExitCode::Ok);
}

}  // namespace z3mq
