#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace z3mq {

// Address texts as Z3M printers send them, one byte per character.

// Dotted-decimal text to an IPv4 address, field 0 in the most significant byte. Each field is
// read like the C library's wcstol (blanks, sign, digits up to the first other character, 0
// when there are none) and keeps its low 8 bits; fields the text lacks are 0.
std::uint32_t dottedAddress(std::string_view text);

// A hardware address as Z3M printers send it, twelve hexadecimal digits, shown as six groups:
// characters 1-2, 3-4, 5-6, 7-8, 9-10 and the text's last two, joined by "-", so
// "0011223344AA" becomes "00-11-22-33-44-AA". Other lengths keep that shape: a longer text
// drops what lies between character 10 and its last two, a shorter one has empty groups, and
// an empty text shows "-----". Counts characters of the UTF-8 text, not bytes.
std::string hexAddressText(std::string_view text);

}  // namespace z3mq
