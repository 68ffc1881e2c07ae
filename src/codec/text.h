#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace z3mq {

// Printer bytes as UTF-8, in the process's printer code page (codec/code_page.h).
std::string ansiToUtf8(std::span<const std::uint8_t> bytes);

// UTF-8 as printer bytes in the printer code page; nullopt when the code page cannot hold a
// character of the text (it is never replaced by '?').
std::optional<std::vector<std::uint8_t>> utf8ToAnsi(std::string_view text);

// Length of a UTF-8 text in UTF-16 code units, the unit the window's length checks count: a
// character beyond U+FFFF (an emoji) counts 2.
std::size_t utf16Length(std::string_view utf8);

// The first C0 control character or DEL in a text, as "U+0000"; nullopt when it has none. No
// edit control of the window can hold one, so no printer text may carry one.
std::optional<std::string> firstControlCharacter(std::string_view text);

// The texts one after another with the separator between them.
std::string joinedText(const std::vector<std::string>& texts, std::string_view separator);

// Number of characters (code points) of a UTF-8 text.
std::size_t characterCount(std::string_view utf8);

// A decimal number read from the start of a text the way the C library does: leading blanks,
// an optional sign, then digits up to the first other character. Returns 0 when there are no
// digits; saturates instead of overflowing.
std::int32_t leadingInteger(std::string_view text);

// The same, but reports whether a number was there at all (blanks, optional sign and at least
// one digit).
bool tryLeadingInteger(std::string_view text, std::int32_t& value);

// The ASCII test line both families print: '!' to '~' and a line feed, 95 bytes.
std::span<const std::uint8_t> asciiTestLine();

}  // namespace z3mq
