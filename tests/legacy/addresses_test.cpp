/*
 * Table-driven tests for two address-text helpers. dottedAddress packs dotted text into a 32-bit
 * value with field 0 as the top byte, and hexAddressText splits a string into six dash-separated
 * groups. Each case's name becomes its test name.
 */
#include "legacy/codec/addresses.h"

#include <gtest/gtest.h>

namespace z3mq {
namespace {

struct DottedCase {
  const char* name;
  const char* text;
  std::uint32_t address;
};

class DottedAddressTest : public testing::TestWithParam<DottedCase> {};

TEST_P(DottedAddressTest, PutsFieldZeroMostSignificant) {
  EXPECT_EQ(dottedAddress(GetParam().text), GetParam().address);
}

// Missing or empty fields read 0, and fields after the fourth are ignored. Each field keeps only
// its low eight bits: 256→00, 257→01, 511→FF, 300→2C, and -1 wraps to FF. In " 7.8x.y9.1", "8x"
// reads as 8 but "y9" reads as 0, since a field with no leading digit counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, DottedAddressTest,
    testing::Values(DottedCase{"Plain", "192.168.0.10", 0xC0A8000A},
                    DottedCase{"ThreeFieldsLastIsZero", "10.0.1", 0x0A000100},
                    DottedCase{"Empty", "", 0}, DottedCase{"EmptyField", "1..3.4", 0x01000304},
                    DottedCase{"FifthFieldIgnored", "1.2.3.4.5", 0x01020304},
                    DottedCase{"KeepsLowEightBits", "256.257.511.300", 0x0001FF2C},
                    DottedCase{"NegativeWraps", "-1.0.0.0", 0xFF000000},
                    DottedCase{"SaturatedFieldKeepsLowBits", "99999999999.0.0.0", 0xFF000000},
                    DottedCase{"BlanksAndTrailingLetters", " 7.8x.y9.1", 0x07080001}),
    [](const auto& info) { return info.param.name; });

struct HexCase {
  const char* name;
  const char* text;
  const char* shown;
};

class HexAddressTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexAddressTest, ShowsSixGroupsTheLastBeingTheLastTwoCharacters) {
  EXPECT_EQ(hexAddressText(GetParam().text), GetParam().shown);
}

// The first five groups are consecutive pairs from the start, and the sixth is always the last two
// characters. So "0011223" gives 00, 11, 22, 3, an empty group, then 23. A 14-character input
// drops the pair "55". Empty input still yields all five dashes.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexAddressTest,
    testing::Values(HexCase{"TwelveDigits", "0011223344AA", "00-11-22-33-44-AA"},
                    HexCase{"Empty", "", "-----"}, HexCase{"OneCharacter", "0", "0-----0"},
                    HexCase{"OddLength", "0011223", "00-11-22-3--23"},
                    HexCase{"LongerDropsTheMiddle", "00112233445566", "00-11-22-33-44-66"},
                    // Seven Hangul syllables: groups are characters, never half of one.
                    HexCase{"CountsCharactersNotBytes",
                            "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\xEB\x9D\xBC\xEB\xA7\x88"
                            "\xEB\xB0\x94\xEC\x82\xAC",
                            "\xEA\xB0\x80\xEB\x82\x98-\xEB\x8B\xA4\xEB\x9D\xBC-\xEB\xA7\x88"
                            "\xEB\xB0\x94-\xEC\x82\xAC--\xEB\xB0\x94\xEC\x82\xAC"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace z3mq
