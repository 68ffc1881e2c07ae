/*
 * Tests three identity helpers: decoding an information-text payload, the label and follow-up
 * request kept for each identity read, and taking the capability code out of the firmware label.
 * The information-text payload is a two-byte length, low byte first, followed by the text bytes,
 * which informationText builds. The identity rows chain model name, firmware, font and serial
 * number, then print settings, which has no row of its own.
 */
#include "framed/codec/identity.h"

#include <gtest/gtest.h>

#include "framed/codec/framed_code.h"
#include "framed/hex.h"

namespace z3mq {
namespace {

using test::hex;

struct TextCase {
  const char* name;
  std::vector<std::uint8_t> payload;
  std::string text;
};

// Builds a payload from a length n, written low byte first, and the raw bytes, so
// informationText(0x0100, ...) starts 00 01. The length may differ from the byte count so the
// cases can test where the text is cut.
std::vector<std::uint8_t> informationText(std::uint16_t n, std::string_view bytes) {
  std::vector<std::uint8_t> payload(2 + bytes.size());
  payload[0] = static_cast<std::uint8_t>(n);
  payload[1] = static_cast<std::uint8_t>(n >> 8);
  std::copy(bytes.begin(), bytes.end(), payload.begin() + 2);
  return payload;
}

class InformationTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(InformationTextTest, CutsAtLengthZeroByteAndPayloadEnd) {
  EXPECT_EQ(decodeInformationText(GetParam().payload), GetParam().text);
}

// Each case expects the text to stop at the first of three points: the length, a zero byte or the
// payload end. Length 300 over four bytes gives all four, and a payload of one byte or none gives
// an empty text. The Hangul case expects two code page bytes to come back as three UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Payloads, InformationTextTest,
    testing::Values(TextCase{"Plain", informationText(4, "Q470"), "Q470"},
                    TextCase{"LengthShorterThanBytes", informationText(2, "Q470"), "Q4"},
                    TextCase{"LengthZero", informationText(0, "Q470"), ""},
                    TextCase{"LengthBeyondPayload", informationText(300, "Q470"), "Q470"},
                    TextCase{"ZeroByteEndsText",
                             informationText(4, std::string_view("Q4\0"
                                                                 "0",
                                                                 4)),
                             "Q4"},
                    TextCase{"LongTextShownWhole", informationText(40, std::string(40, 'x')),
                             std::string(40, 'x')},
                    TextCase{"SecondLengthByteCounts",
                             informationText(0x0100, std::string(256, 'y')), std::string(256, 'y')},
                    TextCase{"HangulToUtf8", informationText(2, "\xB0\xA1"), "\xEA\xB0\x80"},
                    TextCase{"OnlyOneLengthByte", hex("05"), ""}, TextCase{"Empty", {}, ""}),
    [](const auto& info) { return info.param.name; });

struct IdentityCase {
  FramedCode code;
  const char* label;
  FramedCode next;
};

class IdentityAnswerTest : public testing::TestWithParam<IdentityCase> {};

// The row is looked up by its request code. The label is the row's prefix followed by the text,
// and next names the request expected to follow.
TEST_P(IdentityAnswerTest, LabelsTheTextAndNamesTheNextRequest) {
  const IdentityAnswer* answer = findIdentityAnswer(GetParam().code);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(identityLabel(*answer, "X1"), GetParam().label);
  EXPECT_EQ(answer->next, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, IdentityAnswerTest,
    testing::Values(
        IdentityCase{FramedCode::ReadModelName, "Model Name: X1", FramedCode::ReadFirmwareVersion},
        IdentityCase{FramedCode::ReadFirmwareVersion, "FW Version: X1",
                     FramedCode::ReadFontVersion},
        IdentityCase{FramedCode::ReadFontVersion, "Font Version: X1", FramedCode::ReadSerialNumber},
        IdentityCase{FramedCode::ReadSerialNumber, "SN: X1", FramedCode::ReadPrintSettings}),
    [](const auto& info) { return std::string(framedCodeName(info.param.code)); });

// An empty text still gets its prefix. ReadPrintSettings, the last code in the chain, has no row,
// so findIdentityAnswer returns null for it.
TEST(IdentityAnswer, EmptyTextShowsTheBarePrefixAndOtherCodesHaveNoRow) {
  EXPECT_EQ(identityLabel(*findIdentityAnswer(FramedCode::ReadSerialNumber), ""), "SN: ");
  EXPECT_EQ(findIdentityAnswer(FramedCode::ReadPrintSettings), nullptr);
}

struct CapabilityCodeCase {
  const char* name;
  const char* firmware;
  const char* code;
  bool noNetwork;
};

class CapabilityCodeTest : public testing::TestWithParam<CapabilityCodeCase> {};

// The firmware text goes through identityLabel first, so the code is taken from the full label,
// such as "FW Version: V1.02 USEW", and not from the bare text.
TEST_P(CapabilityCodeTest, IsTheSecondWordOfTheFirmwareText) {
  const CapabilityCodeCase& c = GetParam();
  const std::string code = capabilityCodeFromFirmwareLabel(
      identityLabel(*findIdentityAnswer(FramedCode::ReadFirmwareVersion), c.firmware));
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(lacksNetworkModule(code), c.noNetwork);
}

// The code is the word after the version. A single space separates fields, so two spaces expect an
// empty code, and among these cases only the exact upper-case "USS" counts as lacking the network
// module.
INSTANTIATE_TEST_SUITE_P(
    Firmware, CapabilityCodeTest,
    testing::Values(CapabilityCodeCase{"TwoWords", "V1.02 USEW", "USEW", false},
                    CapabilityCodeCase{"ThreeWords", "V1.02 USEB 2024", "USEB", false},
                    CapabilityCodeCase{"OneWord", "V1.02", "", false},
                    CapabilityCodeCase{"Empty", "", "", false},
                    CapabilityCodeCase{"TwoSpacesGiveTheEmptyField", "V1.02  USEW", "", false},
                    CapabilityCodeCase{"NoNetworkModule", "V1.02 USS", "USS", true},
                    CapabilityCodeCase{"WifiOnlyKeepsTheTab", "V1.02 USSW", "USSW", false},
                    CapabilityCodeCase{"CaseMatters", "V1.02 uss", "uss", false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace z3mq
