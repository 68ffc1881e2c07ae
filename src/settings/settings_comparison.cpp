/*
 * Compares the settings a write would send with the document read from the printer, and reports
 * each leaf value that differs. writtenDocumentJson turns the settings into the same JSON shape as
 * a read document. compareSettings then walks the printer document's groups, and compareObjects
 * descends through them, collecting differences along one shared path vector. The text and JSON
 * helpers render those differences; secret values stay masked unless showSecrets is set.
 */
#include "settings/settings_comparison.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "codec/secret.h"
#include "settings/document_error.h"
#include "settings/q470_document.h"
#include "settings/secret_settings.h"
#include "settings/z3m_document.h"

namespace z3mq {
namespace {

// Values the printer reports but a write never sets.
constexpr std::array<std::string_view, 3> kReportedOnly{"Auto Cut mode", "MAC Address",
                                                        "Device Address"};

bool reportedOnly(const std::string& key) {
  return std::find(kReportedOnly.begin(), kReportedOnly.end(), key) != kReportedOnly.end();
}

struct Comparing {
  SettingsComparison& comparison;
  bool showSecrets;
};

// Walks the printer's keys only, so keys that the document has and the printer lacks are never
// reported, while a key the printer has that the document lacks throws. path is pushed and popped
// around each key.
void compareObjects(const Json& printer, const Json& document, std::vector<std::string>& path,
                    const Comparing& comparing) {
  for (const auto& [key, printerValue] : printer.items()) {
    if (reportedOnly(key)) continue;
    path.push_back(key);
    const auto found = document.find(key);
    if (found == document.end()) {
      throw DocumentError(settingPathKey(path) + ": missing; this printer has it");
    }
    if (printerValue.is_object()) {
      compareObjects(printerValue, *found, path, comparing);
    } else if (printerValue != *found) {
      // Both sides of a changed secret become the masked text and are flagged, so the change is
      // reported without either value.
      if (isSecretSetting(path) && !comparing.showSecrets) {
        comparing.comparison.differences.push_back(
            {path, std::string(kMaskedSecret), std::string(kMaskedSecret), true});
      } else {
        comparing.comparison.differences.push_back({path, printerValue, *found});
      }
    }
    path.pop_back();
  }
}

}  // namespace

Json writtenDocumentJson(const SettingsToWrite& settings,
                         const std::optional<MenuBlock>& printerBlock) {
  Json json;
  if (settings.family == PrinterFamily::Q470) {
    json = q470DocumentJson(settings.q470);
  } else {
    const std::optional<MenuBlock> block =
        printerBlock ? std::optional(z3mBlockToWrite(settings.z3m, *printerBlock))
                     : settings.z3m.block;
    json = z3mDocumentJson({{}, settings.z3m.selections, block});
  }
  json.erase("identity");
  return json;
}

SettingsComparison compareSettings(const Json& printerDocument, const SettingsToWrite& settings,
                                   bool showSecrets) {
  requireSameFamily(settings.family, documentFamily(printerDocument));
  const std::optional<MenuBlock> printerBlock =
      settings.family == PrinterFamily::Z3M ? z3mRawBlock(printerDocument) : std::nullopt;
  Json document = writtenDocumentJson(settings, printerBlock);
  if (const auto written = z3mRawBlock(document); printerBlock && written) {
    // The raw bytes count as a change of their own only for bits no list or check box shows.
    const MenuBlock covered = coveredMenuBits();
    MenuBlock shown = *written;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // Keeps the written bits no field covers and the printer's covered bits. For example, with
      // covered 0x0F, written 0x35 and printer 0x32, shown is 0x30 | 0x02 = 0x32, which equals the
      // printer's byte.
      shown[i] =
          static_cast<std::uint8_t>((shown[i] & ~covered[i]) | ((*printerBlock)[i] & covered[i]));
    }
    if (shown == *printerBlock)
      document["menu"]["Raw bytes"] = printerDocument["menu"]["Raw bytes"];
  }
  SettingsComparison comparison;
  std::vector<std::string> path;
  for (const auto& [key, group] : printerDocument.items()) {
    // Top-level values that are not objects, and identity, are not compared.
    if (!group.is_object() || key == "identity") continue;
    path.assign(1, key);
    const auto found = document.find(key);
    if (found == document.end()) throw DocumentError(key + ": missing");
    compareObjects(group, *found, path, {comparison, showSecrets});
  }
  return comparison;
}

std::string settingPathText(const std::vector<std::string>& path) {
  std::string text;
  for (const std::string& part : path) {
    if (text.empty()) {
      text = part;
      // Only an ASCII lowercase first letter of the first part is raised: {"network", "WIFI Info",
      // "Password"} reads "Network / WIFI Info / Password".
      if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 'a' - 'A';
    } else {
      text += " / " + part;
    }
  }
  return text;
}

std::string settingPathKey(const std::vector<std::string>& path) {
  std::string key;
  for (const std::string& part : path) key = fieldPath(key, part);
  return key;
}

std::string settingValueText(const Json& value) {
  // Strings show without quotes, and other values as their JSON text, e.g. 3 as 3 and true as
  // true.
  if (value.is_null()) return "(none)";
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

std::string differenceText(const SettingDifference& difference) {
  return settingPathText(difference.path) + ": " + settingValueText(difference.printer) + " → " +
         settingValueText(difference.document) + (difference.masked ? " (changed)" : "");
}

Json differencesJson(const std::vector<SettingDifference>& differences) {
  Json list = Json::array();
  for (const SettingDifference& difference : differences) {
    Json entry{{"path", settingPathKey(difference.path)},
               {"printer", difference.printer},
               {"document", difference.document}};
    if (difference.masked) entry["secret"] = "changed";
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace z3mq
