/*
 * Turns a printer's model name and serial number into file name parts that Windows and Linux both
 * accept, and joins them into a stem. Bytes that are not valid UTF-8, and characters refused in
 * names, each become '-'. A part over the length limit is cut at a character boundary and tagged
 * with a hash of the whole input. Leading and trailing dots, trailing spaces and Windows device
 * names are also changed. printerFileStem builds the names of backups and of settings files.
 */
#include "settings/printer_file_names.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace z3mq {
namespace {

// The longest part, in bytes, before it is cut and tagged.
constexpr std::size_t kLongestPart = 100;
constexpr char kReplacement = '-';

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  // Lead bytes 0xC0, 0xC1 and 0xF5 and above start no valid sequence, and neither does a stray
  // continuation byte; these give 0.
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms and surrogates are not text either.
  const std::uint8_t second = length > 1 ? byte(1) : 0;
  // E0 under A0 and F0 under 90 are overlong; ED from A0 encodes surrogates; F4 from 90 lies
  // beyond U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;
  }
  return length;
}

bool refusedInNames(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  // Control bytes, DEL, and the nine characters Windows refuses in names; '/' is refused on Linux
  // too.
  return byte < 0x20 || byte == 0x7F ||
         std::string_view(R"(\/:*?"<>|)").find(c) != std::string_view::npos;
}

// CON, PRN, AUX, NUL, COM0-9, LPT0-9, whatever follows a dot and in any case.
bool windowsDeviceName(std::string_view name) {
  // The part before the first dot, upper-cased in ASCII: "con.txt" matches, as do "COM1" and
  // "lpt9", while "COMX" does not.
  std::string base(name.substr(0, name.find('.')));
  for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '0' && base[3] <= '9';
}

std::uint32_t fnv1a(std::string_view text) {
  std::uint32_t hash = 2166136261U;
  // The hash is of the input text, not the replaced part, so inputs that differ only after the cut
  // get different tags.
  for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
  return hash;
}

}  // namespace

std::string fileNamePart(std::string_view text) {
  std::string part;
  std::size_t cut = 0;  // where the part may be cut without splitting a character
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8Length(text.substr(i));
    // Each byte of an invalid sequence becomes one '-', and scanning resumes at the next byte.
    if (length == 0 || (length == 1 && refusedInNames(text[i]))) {
      part += kReplacement;
    } else {
      part.append(text.substr(i, length));
    }
    i += length == 0 ? 1 : length;
    // cut follows the last character boundary at or under the limit, so 150 ASCII characters keep
    // 100, plus '~' and 8 hex digits, giving 109 bytes.
    if (part.size() <= kLongestPart) cut = part.size();
  }
  if (part.size() > kLongestPart) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(fnv1a(text)));
    part = part.substr(0, cut) + hash;
  }
  if (part.starts_with('.')) part[0] = kReplacement;
  // Trailing dots and spaces are replaced from the end inward: "abc. " becomes "abc--".
  for (std::size_t end = part.size(); end > 0 && (part[end - 1] == '.' || part[end - 1] == ' ');
       --end) {
    part[end - 1] = kReplacement;
  }
  // "NUL" becomes "NUL-"; an empty input stays empty.
  if (windowsDeviceName(part)) part += kReplacement;
  return part;
}

std::string printerFileStem(const Json& document) {
  const auto identityText = [&](const char* key) -> std::string {
    const auto identity = document.find("identity");
    if (identity == document.end() || !identity->is_object()) return {};
    const auto value = identity->find(key);
    return value != identity->end() && value->is_string() ? value->get<std::string>() : "";
  };
  const std::string model = fileNamePart(identityText("modelName"));
  const std::string serial = fileNamePart(identityText("serialNumber"));
  // Model "X100" with serial "SN1" gives "X100_SN1"; with only one present, that one alone; with
  // neither, "printer".
  if (model.empty() && serial.empty()) return "printer";
  if (model.empty() || serial.empty()) return model + serial;
  return model + "_" + serial;
}

std::string settingsFileName(const Json& document) {
  return printerFileStem(document) + ".json";
}

}  // namespace z3mq
