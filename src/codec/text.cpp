/*
 * Text helpers for printer strings: conversion between UTF-8 and the active printer code page,
 * counts of code points and UTF-16 units, a check for control characters, joining, and lenient
 * parsing of a leading integer. nextCodePoint is the shared UTF-8 walker. It never fails, so the
 * counts stay defined for malformed input.
 */
#include "codec/text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "codec/code_page.h"

namespace z3mq {

std::string ansiToUtf8(std::span<const std::uint8_t> bytes) {
  return printerCodePage().toUtf8(bytes);
}

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes count as one character.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  // The lead byte fixes how many continuation bytes follow. For example, 0xEA is at least 0xE0, so
  // extra is 2 and its low four bits are kept.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3   ? lead & 0x07
                : extra == 2 ? lead & 0x0F
                : extra == 1 ? lead & 0x1F
                             : lead;
  for (; extra > 0 && i < text.size(); --extra) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    // A byte that is not a continuation stops the sequence early and is left for the next call, so
    // a truncated sequence counts as one character.
    if ((next & 0xC0) != 0x80) break;
    cp = (cp << 6) | (next & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> utf8ToAnsi(std::string_view text) {
  return printerCodePage().fromUtf8(text);
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  // A code point above 0xFFFF needs a surrogate pair: U+1F600 counts 2 units, while U+AC00 counts
  // 1.
  for (std::size_t i = 0; i < utf8.size();) units += nextCodePoint(utf8, i) > 0xFFFF ? 2 : 1;
  return units;
}

std::optional<std::string> firstControlCharacter(std::string_view text) {
  // Neither byte range occurs inside a UTF-8 sequence, so bytes are enough.
  const auto control = std::find_if(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (control == text.end()) return std::nullopt;
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X",
                static_cast<unsigned>(static_cast<unsigned char>(*control)));
  // Names the first control byte as a code point, e.g. a tab gives "U+0009".
  return name;
}

std::string joinedText(const std::vector<std::string>& texts, std::string_view separator) {
  std::string text;
  for (const std::string& part : texts) {
    // Comparing addresses, not values, puts a separator before every part but the first, even when
    // parts repeat.
    if (&part != &texts.front()) text += separator;
    text += part;
  }
  return text;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++count) nextCodePoint(utf8, i);
  return count;
}

bool tryLeadingInteger(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // No digit after the optional sign, as in "", "  " or "-x", returns false and leaves value
  // unchanged.
  if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
  std::int64_t magnitude = 0;
  // The magnitude is capped at 2^31, so it cannot overflow and "-2147483648" still fits.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // For example, "99999999999" caps at 2147483648 and then clamps to 2147483647. With a minus
    // sign, it gives the int32 minimum.
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
  }
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  value = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(signedValue, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
  return true;
}

std::int32_t leadingInteger(std::string_view text) {
  std::int32_t value = 0;
  // Text with no leading integer yields 0, so "0" and "abc" give the same result here.
  return tryLeadingInteger(text, value) ? value : 0;
}

std::span<const std::uint8_t> asciiTestLine() {
  static constexpr auto kLine = [] {
    std::array<std::uint8_t, 95> line{};
    // The bytes '!' through '~', the 94 printable ASCII characters after space, then a newline.
    for (std::size_t i = 0; i < 94; ++i) line[i] = static_cast<std::uint8_t>('!' + i);
    line[94] = '\n';
    return line;
  }();
  return kLine;
}

}  // namespace z3mq
