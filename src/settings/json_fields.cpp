/*
 * Readers that turn one field of a settings document into a typed value, or throw DocumentError
 * naming the dotted field path and what was expected. Writers turn values back into document form:
 * item text, a dotted address, or hex byte text. Each reader looks its key up through
 * requireField, so a missing key is reported as "missing" in the same way everywhere. reject never
 * returns, so a reader that ends with it needs no return statement.
 */
#include "settings/json_fields.h"

#include <charconv>
#include <limits>

#include "codec/text.h"
#include "settings/document_error.h"

namespace z3mq {
namespace {

[[noreturn]] void reject(const std::string& path, std::string_view key, const std::string& what) {
  throw DocumentError(fieldPath(path, key) + ": " + what);
}

const Json& requireField(const Json& object, std::string_view key, const std::string& path) {
  const auto found = object.find(key);
  if (found == object.end()) reject(path, key, "missing");
  return *found;
}

// Items joined as "A", "B", "C" for messages.
std::string quotedList(std::span<const std::string_view> items) {
  std::string text;
  for (std::string_view item : items) {
    if (!text.empty()) text += ", ";
    text += '"';
    text += item;
    text += '"';
  }
  return text;
}

// One octet of a dotted address: 1 to 3 decimal digits, at most 255.
bool parseOctet(std::string_view text, std::uint32_t& octet) {
  // At most three digits also keeps from_chars within range; from_chars accepts no sign or space,
  // so "+1" and " 1" fail.
  if (text.empty() || text.size() > 3) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), octet);
  // The whole text must be digits: "1a" stops early and fails.
  return error == std::errc{} && end == text.data() + text.size() && octet <= 255;
}

// "010" is 10 to some readers and 8 to others (inet_aton, ping): such an address is not guessed.
bool hasLeadingZero(std::string_view octet) {
  return octet.size() > 1 && octet[0] == '0';
}

// The address with every octet's leading zeros dropped, as a hint to what was probably meant.
std::string withoutLeadingZeros(std::string_view text) {
  std::string shown;
  bool atOctetStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool droppable = atOctetStart && text[i] == '0' && i + 1 < text.size() &&
                           text[i + 1] >= '0' && text[i + 1] <= '9';
    if (!droppable) shown += text[i];
    atOctetStart = text[i] == '.' || droppable;
  }
  return shown;
}

}  // namespace

std::string fieldPath(const std::string& path, std::string_view key) {
  // An empty path gives the key alone: ("", "Mode") gives "Mode", and ("printing", "Mode") gives
  // "printing.Mode".
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

const Json& requireObject(const Json& parent, std::string_view key, const std::string& path) {
  const Json& value = requireField(parent, key, path);
  if (!value.is_object()) reject(path, key, "expected an object");
  return value;
}

int requireItem(const Json& object, std::string_view key, std::span<const std::string_view> items,
                const std::string& path) {
  const Json& value = requireField(object, key, path);
  // Null is what itemJson writes for an index outside the list, so a document read back unchanged
  // gets this message rather than a type error.
  if (value.is_null()) {
    reject(path, key,
           "no item selected (the printer holds a value without one); choose one of " +
               quotedList(items));
  }
  if (!value.is_string()) reject(path, key, "expected one of " + quotedList(items));
  const auto& text = value.get_ref<const std::string&>();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The result is the item's position in `items`.
    if (items[i] == text) return static_cast<int>(i);
  }
  reject(path, key,
         "unknown item \"" + shownText(text) + "\"; expected one of " + quotedList(items));
}

bool requireBool(const Json& object, std::string_view key, const std::string& path) {
  const Json& value = requireField(object, key, path);
  if (!value.is_boolean()) reject(path, key, "expected true or false");
  return value.get<bool>();
}

std::int32_t requireInt(const Json& object, std::string_view key, const std::string& path) {
  const Json& value = requireField(object, key, path);
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // The JSON library keeps a non-negative parsed integer as unsigned, so 4294967295 arrives here
  // and is refused; a float such as 3.0 matches neither branch.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t{kMax}) {
    return static_cast<std::int32_t>(value.get<std::uint64_t>());
  }
  // Negative integers arrive as signed and must fit in int32: -5 passes, -3000000000 does not.
  if (value.is_number_integer() && !value.is_number_unsigned() &&
      value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax) {
    return static_cast<std::int32_t>(value.get<std::int64_t>());
  }
  reject(path, key, "expected a whole number");
}

std::string requireText(const Json& object, std::string_view key, const std::string& path) {
  const Json& value = requireField(object, key, path);
  if (!value.is_string()) reject(path, key, "expected a text");
  const auto& text = value.get_ref<const std::string&>();
  // A text is refused when firstControlCharacter finds one, quoting the text it returns.
  if (const auto control = firstControlCharacter(text)) {
    reject(path, key,
           "holds the control character " + *control + ", which no printer text may hold");
  }
  return text;
}

std::uint32_t requireAddress(const Json& object, std::string_view key, const std::string& path) {
  const Json& value = requireField(object, key, path);
  const std::string invalid = "expected an IPv4 address such as \"192.168.10.10\"";
  if (!value.is_string()) reject(path, key, invalid);
  const std::string& whole = value.get_ref<const std::string&>();
  std::string_view text = whole;
  std::uint32_t address = 0;
  bool leadingZero = false;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = part < 3 ? text.find('.') : text.size();
    std::uint32_t octet = 0;
    if (dot == std::string_view::npos || !parseOctet(text.substr(0, dot), octet)) {
      reject(path, key, invalid);
    }
    leadingZero = leadingZero || hasLeadingZero(text.substr(0, dot));
    address = address << 8 | octet;
    text.remove_prefix(part < 3 ? dot + 1 : dot);
  }
  // Leading zeros are judged only once every octet has parsed, so a malformed address gets the
  // general message.
  if (leadingZero) {
    reject(path, key,
           "\"" + whole +
               "\" has a number with a leading zero, which some programs read as octal; write "
               "it without, such as \"" +
               withoutLeadingZeros(whole) + "\"");
  }
  return address;
}

Json itemJson(std::span<const std::string_view> items, int index) {
  // An index of -1 or past the end gives null.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return std::string(items[static_cast<std::size_t>(index)]);
}

std::string hexBytesText(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    // High nibble first: 0x0A gives "0A", so {1, 10, 255} gives "01 0A FF".
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view text) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::vector<std::uint8_t> bytes;
  // Each byte takes three characters, two hex digits of either case and then a space unless it is
  // the last: "0" and "01-02" fail.
  for (std::size_t at = 0; at < text.size(); at += 3) {
    if (at + 2 > text.size() || digit(text[at]) < 0 || digit(text[at + 1]) < 0 ||
        (at + 2 < text.size() && text[at + 2] != ' ')) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(digit(text[at]) << 4 | digit(text[at + 1])));
  }
  // An empty text gives no bytes; "01 " parses one byte but ends in a space, so both are refused.
  if (bytes.empty() || text.back() == ' ') return std::nullopt;
  return bytes;
}

std::string addressText(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace z3mq
