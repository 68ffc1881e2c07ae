/*
 * Compares a written settings document with the one read back and checks the texts that were read
 * back. valuesNotKept first moves older custom-switch keys to their current names, then walks the
 * read-back tree recursively while holding the key path. It reports each value that differs and
 * each key the written side lacks, and skips reported-only keys at any depth. It also skips Black
 * Mark distances while the written mode is the first listed item. badPrinterTexts checks four
 * network texts, each of which must convert to ANSI, hold no control character and hold no U+FFFD.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "codec/text.h"
#include "document_round_trip.h"
#include "framed/codec/print_setting_lists.h"
#include "settings/q470_document.h"

namespace z3mq {
namespace {

// Values the printer reports but no write sets.
constexpr std::array<std::string_view, 4> kReportedOnly{"identity", "Auto Cut mode", "MAC Address",
                                                        "Device Address"};

bool reportedOnly(std::string_view key) {
  return std::find(kReportedOnly.begin(), kReportedOnly.end(), key) != kReportedOnly.end();
}

// The written document as the printer's document names its keys: older names of the custom
// switches under their current ones (a current name, when both are there, wins).
Json currentKeys(Json written) {
  // Without that group there is nothing to rename.
  if (!written.contains("printing") || !written["printing"].contains("Customized Settings")) {
    return written;
  }
  Json& switches = written["printing"]["Customized Settings"];
  Json renamed = Json::object();
  for (const auto& [key, value] : switches.items()) {
    // With an older key A whose current name is B: if B is also present, A's entry is dropped and
    // B's is kept; otherwise A's value is stored under B.
    const std::string current(currentQ470Key(key));
    if (current == key || !switches.contains(current)) renamed[current] = value;
  }
  switches = std::move(renamed);
  return written;
}

bool blackMarkDistance(const std::vector<std::string>& path) {
  // Only direct children of printing.Black Mark count, and the mode itself is excluded.
  return path.size() == 3 && path[0] == "printing" && path[1] == "Black Mark" &&
         path[2] != "Black Mark Mode";
}

std::string pathText(const std::vector<std::string>& path) {
  std::string text;
  // Joins the parts with dots, so {"printing","Serial Settings","Baudrate"} becomes
  // "printing.Serial Settings.Baudrate".
  for (const std::string& part : path) text += (text.empty() ? "" : ".") + part;
  return text;
}

void compare(const Json& readBack, const Json& written, bool blackMarkOff,
             std::vector<std::string>& path, std::vector<std::string>& notKept) {
  // Only the read-back side is walked, so a key that the written document has but the printer does
  // not report is never flagged.
  for (const auto& [key, value] : readBack.items()) {
    if (reportedOnly(key)) continue;
    path.push_back(key);
    const auto found = written.find(key);
    if (found == written.end()) {
      // Documents made before the local port was carried leave it out.
      if (key != "Local Port") notKept.push_back(pathText(path) + ": not in the document");
    } else if (value.is_object()) {
      compare(value, *found, blackMarkOff, path, notKept);
    } else if (value != *found && !(blackMarkOff && blackMarkDistance(path))) {
      notKept.push_back(pathText(path) + ": the printer holds " + value.dump() + ", the document " +
                        found->dump());
    }
    // Popping after each key keeps the path equal to the current depth for the next sibling.
    path.pop_back();
  }
}

}  // namespace

std::vector<std::string> valuesNotKept(const Json& written, const Json& readBack) {
  const Json current = currentKeys(written);
  std::vector<std::string> path;
  std::vector<std::string> notKept;
  // The Black Mark distances travel only while Black Mark is on.
  const Json::json_pointer mode("/printing/Black Mark/Black Mark Mode");
  // A document without a mode counts as Black Mark on, so its distances are compared.
  const bool blackMarkOff = current.contains(mode) && current[mode] == kBlackMarkModeItems[0];
  compare(readBack, current, blackMarkOff, path, notKept);
  return notKept;
}

std::vector<std::string> badPrinterTexts(const Json& readBack) {
  struct Text {
    const char* group;
    const char* key;
  };
  constexpr Text kTexts[] = {{"WIFI Info", "SSID"},
                             {"WIFI Info", "Password"},
                             {"Bluetooth Info", "Device name"},
                             {"Bluetooth Info", "PIN-Code"}};
  std::vector<std::string> bad;
  // A read-back without "network" becomes an empty object, a missing group is skipped, and a
  // missing key reads as "".
  const Json network = readBack.value("network", Json::object());
  for (const Text& text : kTexts) {
    if (!network.contains(text.group)) continue;
    const std::string value = network[text.group].value(text.key, "");
    // A text is bad when utf8ToAnsi gives no conversion, when firstControlCharacter finds one, or
    // when it holds EF BF BD, which is the UTF-8 encoding of U+FFFD.
    if (!utf8ToAnsi(value) || firstControlCharacter(value) ||
        value.find("\xEF\xBF\xBD") != std::string::npos) {
      bad.push_back(std::string(text.group) + "." + text.key + ": " + Json(value).dump());
    }
  }
  return bad;
}

}  // namespace z3mq
