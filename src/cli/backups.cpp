/*
 * Names, stores and lists backups of printers' settings documents in a per-user folder. saveBackup
 * builds a name from the document's serial number and the compact UTC time, adds a counter when
 * that name is taken, and writes the document. listBackups reads the folder back, recovers each
 * time from the file name with isoTime, and keeps only files that parse as objects with an
 * identity. Both find the folder through backupDirectory on every call.
 */
#include "cli/backups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "cli/cli_error.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

namespace fs = std::filesystem;

// Only its length (16) is used: the size of a compactUtc result.
constexpr std::string_view kTimeFormat = "YYYYMMDDTHHMMSSZ";

// File names keep letters, digits, '-' and '.'; anything else in a serial number becomes '-'.
std::string fileNamePart(const std::string& serial) {
  std::string part = serial;
  for (char& c : part) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    if (!plain) c = '-';
  }
  // A serial such as "A/B 1" becomes "A-B-1". An empty serial, or one of dots only such as "..",
  // becomes "unknown", so a name never starts with a bare dot path.
  if (part.empty() || part.find_first_not_of('.') == std::string::npos) part = "unknown";
  return part;
}

std::string compactUtc(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Flooring to days gives the calendar date, and what is left since midnight is split into hours,
  // minutes and seconds.
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(now - day)};
  char text[32];
  // For example, 2026-12-12 19:38:03 UTC becomes "20261212T193803Z", 16 characters, which fits in
  // the buffer.
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// "20261212T193803Z" -> "2026-12-12T19:38:03Z"; empty when the text is not such a time.
std::string isoTime(std::string_view compact) {
  // Only the length, the 'T' at index 8 and the final 'Z' are checked; the digits themselves are
  // not.
  if (compact.size() != kTimeFormat.size() || compact[8] != 'T' || compact.back() != 'Z') return {};
  const std::string c(compact);
  return c.substr(0, 4) + "-" + c.substr(4, 2) + "-" + c.substr(6, 2) + "T" + c.substr(9, 2) + ":" +
         c.substr(11, 2) + ":" + c.substr(13, 2) + "Z";
}

}  // namespace

fs::path backupDirectory() {
#ifdef _WIN32
  // On Windows this either returns or throws, so the XDG and HOME lookups below are never reached
  // there.
  if (const char* local = std::getenv("LOCALAPPDATA"); local != nullptr && *local != '\0') {
    return fs::path(local) / "z3mq" / "backups";
  }
  throw CliError(ExitCode::BadInput, "no folder for backups: LOCALAPPDATA is not set");
#endif
  // XDG_STATE_HOME counts only when it is an absolute path; a relative value falls through to
  // HOME.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    return fs::path(state) / "z3mq" / "backups";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    throw CliError(ExitCode::BadInput, "no folder for backups: neither XDG_STATE_HOME nor HOME");
  }
  return fs::path(home) / ".local" / "state" / "z3mq" / "backups";
}

std::string saveBackup(const Json& printerDocument, std::chrono::system_clock::time_point now) {
  const fs::path directory = backupDirectory();
  std::error_code error;
  // A failure here is not thrown at once. It is checked together with the write below, so a folder
  // that cannot be made shows up as a backup that could not be saved.
  fs::create_directories(directory, error);
  const std::string stem =
      fileNamePart(printerDocument["identity"].value("serialNumber", "")) + "_" + compactUtc(now);
  // Two writes within one second keep both backups.
  fs::path path = directory / (stem + ".json");
  // If "SN_20261212T193803Z.json" exists, then "-2.json", "-3.json" and so on are tried until a
  // free name is found.
  for (int n = 2; fs::exists(path); ++n)
    path = directory / (stem + "-" + std::to_string(n) + ".json");
  // Any true or nonzero result from writeSettingsFile counts as a failure.
  if (error || writeSettingsFile(path, printerDocument)) {
    throw CliError(ExitCode::BadInput,
                   path.string() +
                       ": cannot save the backup of the printer's settings; nothing "
                       "was written");
  }
  return path.string();
}

std::vector<BackupEntry> listBackups() {
  std::vector<BackupEntry> entries;
  std::error_code error;
  // The error_code overload means a folder that is missing or unreadable yields an empty list
  // instead of throwing.
  for (const fs::directory_entry& file : fs::directory_iterator(backupDirectory(), error)) {
    const std::string stem = file.path().stem().string();
    const std::size_t mark = stem.rfind('_');
    if (file.path().extension() != ".json" || mark == std::string::npos) continue;
    // The text after the last '_' is cut to 16 characters, so a counter suffix is dropped.
    // "SN_20261212T193803Z-2" gives the same time as the first backup of that second.
    const std::string time = isoTime(std::string_view(stem).substr(mark + 1, kTimeFormat.size()));
    std::ifstream in(file.path());
    // Parsing without exceptions returns a discarded value for bad JSON, which fails is_object and
    // is skipped.
    const Json document = Json::parse(in, nullptr, false);
    if (time.empty() || !document.is_object() || !document.contains("identity")) continue;
    const Json& identity = document["identity"];
    entries.push_back({file.path().string(), time, document.value("family", ""),
                       identity.value("modelName", ""), identity.value("serialNumber", "")});
  }
  // The ISO strings sort in time order as plain text, so this puts the newest first; equal times
  // fall back to descending path.
  std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
    return a.time != b.time ? a.time > b.time : a.path > b.path;
  });
  return entries;
}

}  // namespace z3mq
