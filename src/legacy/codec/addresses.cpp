/*
 * Converts address text two ways: dotted text into a 32-bit number, and any UTF-8 text into a
 * hyphen-separated display built from pairs of its characters.
 */
#include "legacy/codec/addresses.h"

#include <vector>

#include "codec/text.h"

namespace z3mq {

std::uint32_t dottedAddress(std::string_view text) {
  std::uint32_t address = 0;
  for (int field = 0; field < 4; ++field) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    address = (address << 8) | (static_cast<std::uint32_t>(leadingInteger(part)) & 0xFF);
  }
  return address;
}

namespace {

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view utf8) {
  std::vector<std::string_view> split;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= utf8.size(); ++i) {
    // A character ends before each byte that is not a continuation byte (10xxxxxx), and at the end
    // of the text.
    if (i == utf8.size() || (static_cast<std::uint8_t>(utf8[i]) & 0xC0) != 0x80) {
      split.push_back(utf8.substr(start, i - start));
      start = i;
    }
  }
  return split;
}

}  // namespace

std::string hexAddressText(std::string_view text) {
  const std::vector<std::string_view> chars = characters(text);
  const auto group = [&](std::size_t first) {
    std::string joined;
    for (std::size_t i = first; i < first + 2 && i < chars.size(); ++i) joined += chars[i];
    return joined;
  };
  std::string shown;
  // The first ten characters form five pairs, each followed by '-', and the last two characters
  // close the text. "001122334455" gives "00-11-22-33-44-55"; past the text's end the pairs come
  // out empty.
  for (std::size_t first = 0; first < 10; first += 2) shown += group(first) + '-';
  return shown + group(chars.size() < 2 ? 0 : chars.size() - 2);
}

}  // namespace z3mq
