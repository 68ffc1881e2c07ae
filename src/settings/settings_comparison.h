#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/json_fields.h"
#include "settings/settings_file.h"

namespace z3mq {

// One setting whose value on the printer is not the document's.
struct SettingDifference {
  std::vector<std::string> path;  // {"printing", "Black Mark", "Black Mark Length"}
  // A secret's values are "********" on both sides unless the comparison was asked to show them.
  Json printer;
  Json document;
  bool masked = false;
};

struct SettingsComparison {
  // Settings that a write changes: every value the printer holds, those it does not act on in
  // its current mode (Black Mark distances while Black Mark is off) included.
  std::vector<SettingDifference> differences;
};

// The document as a write would carry it: every settable value, defaults where the document
// leaves a group out, no identity. A Z3M write over `printerBlock` carries its raw bytes too.
Json writtenDocumentJson(const SettingsToWrite& settings,
                         const std::optional<MenuBlock>& printerBlock = std::nullopt);

// Compares what the printer holds (a document made by read) with the settings of a document,
// value by value over every setting that the printer has and a write carries. The identity and
// what the printer only reports (Auto Cut mode, hardware addresses) are not compared. Throws
// DocumentError when the document lacks a group the printer has. Secrets that differ are
// listed masked unless showSecrets.
SettingsComparison compareSettings(const Json& printerDocument, const SettingsToWrite& settings,
                                   bool showSecrets = false);

// "Printing / Black Mark / Black Mark Length"
std::string settingPathText(const std::vector<std::string>& path);
// "printing.Black Mark.Black Mark Length", as errors name fields
std::string settingPathKey(const std::vector<std::string>& path);
// A value as the pages show it: item texts and texts bare, "(none)" for a list without one.
std::string settingValueText(const Json& value);

// "Printing / Black Mark / Black Mark Length: 300 → 350",
// "Network / WIFI Info / Password: ******** → ******** (changed)"
std::string differenceText(const SettingDifference& difference);
// [{"path": ..., "printer": ..., "document": ...}, ...]; a masked secret also says
// "secret": "changed"
Json differencesJson(const std::vector<SettingDifference>& differences);

}  // namespace z3mq
