/*
 * Saves a printer's settings document as a dated JSON backup in a per-user folder, lists the
 * backups found there, and builds the command line that writes one back. Saving writes the text
 * under a working name, then gives it a final name "<stem>_<time>.json", or "<stem>_<time>-n.json"
 * when that is taken. Listing reads the time and n back from each file name, reads the file, and
 * sorts the entries newest first. A file named as a backup that cannot be read lands in the
 * damaged list instead of stopping the listing. The compact UTC time is shared by the file name,
 * the savedAt key and the parsing.
 */
#include "settings/backups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "files/file_being_written.h"
#include "settings/document_error.h"
#include "settings/printer_file_names.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

namespace fs = std::filesystem;

// Only the length of this pattern (16) is used, to check and cut the time part of a name.
constexpr std::string_view kTimeFormat = "YYYYMMDDTHHMMSSZ";

// Splits the time point into its UTC calendar day and the time since midnight; floor drops
// fractions, so 19:38:03.7 on 12 Dec 2026 gives "20261212T193803Z".
std::string compactUtc(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(now - day)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// "20261212T193803Z" -> "2026-12-12T19:38:03Z"; empty when the text is not such a time.
std::string isoTime(std::string_view compact) {
  if (compact.size() != kTimeFormat.size() || compact[8] != 'T' || compact.back() != 'Z') return {};
  for (std::size_t i = 0; i < compact.size(); ++i) {
    // Every position but the 'T' at index 8 and the final 'Z' must be a digit; month and hour
    // ranges are not checked.
    if (i != 8 && i + 1 != compact.size() && (compact[i] < '0' || compact[i] > '9')) return {};
  }
  const std::string c(compact);
  // Year is 0-3, month 4-5, day 6-7, hour 9-10, minutes 11-12 and seconds 13-14 of the compact
  // text.
  return c.substr(0, 4) + "-" + c.substr(4, 2) + "-" + c.substr(6, 2) + "T" + c.substr(9, 2) + ":" +
         c.substr(11, 2) + ":" + c.substr(13, 2) + "Z";
}

// The time and n in a backup's name "<stem>_<time>[-n].json"; an empty time for any other name.
std::pair<std::string, int> backupTime(const fs::path& file) {
  if (file.extension() != ".json") return {};
  const std::string stem = pathText(file.stem());
  // The last '_' is taken, so a model or serial may itself hold underscores:
  // "X_1_SN_20261212T193803Z-2" splits off "20261212T193803Z-2".
  const std::size_t mark = stem.rfind('_');
  if (mark == std::string::npos) return {};
  const std::string_view rest = std::string_view(stem).substr(mark + 1);
  const std::string_view suffix = rest.substr(std::min(rest.size(), kTimeFormat.size()));
  // What follows the 16 time characters must be empty or '-' with at least one digit and only
  // digits: "-2" gives n 2, "-" or "-2a" gives no backup.
  if (!suffix.empty() && (suffix[0] != '-' || suffix.size() < 2 ||
                          suffix.find_first_not_of("0123456789", 1) != std::string_view::npos)) {
    return {};
  }
  const int sequence = suffix.empty() ? 1 : std::atoi(std::string(suffix.substr(1)).c_str());
  // A rest shorter than 16 characters fails isoTime's length check, so the name gets an empty
  // time.
  return {isoTime(rest.substr(0, kTimeFormat.size())), sequence};
}

std::string identityText(const Json& identity, const char* key) {
  const auto value = identity.find(key);
  return value != identity.end() && value->is_string() ? value->get<std::string>() : "";
}

}  // namespace

// The failure to find a user state folder is rethrown as BackupError, so callers catch a single
// type.
fs::path backupDirectory() {
  try {
    return userStateFolder() / "z3mq" / "backups";
  } catch (const std::runtime_error& error) {
    throw BackupError(std::string("no folder for backups: ") + error.what());
  }
}

std::string saveBackup(const Json& printerDocument, std::chrono::system_clock::time_point now) {
  const fs::path directory = backupDirectory();
  const auto failed = [&](const std::string& why) {
    return BackupError(pathText(directory) +
                       ": cannot save the backup of the printer's settings (" + why +
                       "); nothing was written");
  };
  // The folder is made private before any file is written into it.
  if (auto failure = createFolders(directory, FileAccess::Private)) throw failed(*failure);
  const std::string stem = printerFileStem(printerDocument) + "_" + compactUtc(now);
  FileBeingWritten file(directory / "backup.json", FileAccess::Private);
  // A copy, so the caller's document does not gain the backup key; the same `now` gives savedAt
  // and the name the same time text.
  Json backup = printerDocument;
  backup[kBackupKey] = {{"savedAt", compactUtc(now)}};
  file.write(settingsFileText(backup));
  // Two writes within one second, from one program or two, keep both backups.
  const FileBeingWritten::Claimed claimed = file.commitUnderNewName([&](int attempt) {
    return attempt == 1 ? stem + ".json" : stem + "-" + std::to_string(attempt) + ".json";
  });
  if (!claimed.error.empty()) throw failed(claimed.error);
  return pathText(claimed.path);
}

std::string saveBackupNow(const Json& printerDocument) {
  return saveBackup(printerDocument, std::chrono::system_clock::now());
}

BackupList listBackups() {
  const fs::path directory = backupDirectory();
  BackupList list;
  std::error_code error;
  // A folder that does not exist yet means no backups; when exists itself fails, the iterator
  // below meets the error and reports it.
  if (!fs::exists(directory, error) && !error) return list;
  fs::directory_iterator files(directory, error);
  // increment with an error code stops the loop at a failure instead of throwing; the error is
  // reported after the loop.
  for (; !error && files != fs::directory_iterator(); files.increment(error)) {
    const fs::path& file = files->path();
    const auto [time, sequence] = backupTime(file);
    if (time.empty()) continue;
    // Any exception from reading the file, from the identity check, or from value() on a non-text
    // "family" is kept as a damaged entry, so one broken file does not hide the others.
    try {
      const Json document = readSettingsFile(pathText(file));
      const auto identity = document.find("identity");
      if (identity == document.end() || !identity->is_object()) {
        throw DocumentError(pathText(file) + ": no printer identity");
      }
      list.backups.push_back({pathText(file), time, document.value("family", ""),
                              identityText(*identity, "modelName"),
                              identityText(*identity, "serialNumber"), sequence});
    } catch (const std::exception& damaged) {
      list.damaged.push_back(damaged.what());
    }
  }
  if (error)
    throw BackupError(pathText(directory) + ": cannot list the backups (" + error.message() + ")");
  std::sort(list.backups.begin(), list.backups.end(),
            [](const BackupEntry& a, const BackupEntry& b) {
              // ISO times of one fixed width compare as text in time order; within one second the
              // higher n comes first, so "-3" comes before "-2", which comes before the plain
              // name.
              return a.time != b.time ? a.time > b.time : a.sequence > b.sequence;
            });
  return list;
}

namespace {

// A word of a command line as shells of both systems read it back: double quotes around one
// holding anything but path characters (a backup folder with a space in its name).
std::string shellWord(const std::string& word) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/\\._-+:@%,=";
  // An empty word is also quoted, so it stays an argument of its own.
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos) return word;
  return '"' + word + '"';
}

}  // namespace

std::string restoreCommand(const std::string& devicePath, const std::string& backup) {
  return "z3mq --device " + shellWord(devicePath) + " write " + shellWord(backup);
}

}  // namespace z3mq
