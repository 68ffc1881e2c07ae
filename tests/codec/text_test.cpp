#include "codec/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "codec/code_page.h"
#include "support/environment.h"
#include "support/scoped_code_page.h"

namespace z3mq {
namespace {

struct IntegerCase {
  const char* name;
  const char* text;
  bool found;
  std::int32_t value;
};

class LeadingIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(LeadingIntegerTest, ReadsBlanksSignAndDigits) {
  const IntegerCase& c = GetParam();
  std::int32_t value = 12345;
  EXPECT_EQ(tryLeadingInteger(c.text, value), c.found);
  if (c.found) {
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(leadingInteger(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingIntegerTest,
    testing::Values(
        IntegerCase{"Plain", "300", true, 300}, IntegerCase{"Negative", "-12", true, -12},
        IntegerCase{"PlusSign", "+7", true, 7},
        IntegerCase{"LeadingBlanks", " \t\n\v\f\r42", true, 42},
        IntegerCase{"TrailingLetters", "12abc", true, 12}, IntegerCase{"Empty", "", false, 0},
        IntegerCase{"LetterFirst", "a12", false, 0},
        IntegerCase{"SignWithoutDigits", "-", false, 0},
        IntegerCase{"BlankBetweenSignAndDigits", "- 5", false, 0},
        IntegerCase{"SaturatesHigh", "99999999999", true, 2147483647},
        // 2^64 + 3: more than 64 bits hold, still the largest, never wrapped round to 3.
        IntegerCase{"SaturatesBeyond64Bits", "18446744073709551619", true, 2147483647},
        IntegerCase{"SaturatesLow", "-99999999999", true, -2147483647 - 1}),
    [](const auto& info) { return info.param.name; });

using Bytes = std::vector<std::uint8_t>;

// "가" is B0 A1 in CP949; "한글" is C7 D1 B1 DB.
TEST(PrinterText, HangulTravelsAsCp949ByDefault) {
  EXPECT_EQ(printerCodePageName(), "CP949");
  const Bytes bytes{'A', 0xB0, 0xA1, ' ', 0xC7, 0xD1, 0xB1, 0xDB};
  EXPECT_EQ(ansiToUtf8(bytes), "A\xEA\xB0\x80 \xED\x95\x9C\xEA\xB8\x80");
  EXPECT_EQ(utf8ToAnsi("A\xEA\xB0\x80 \xED\x95\x9C\xEA\xB8\x80"), bytes);
}

TEST(PrinterText, ACharacterTheCodePageCannotHoldRefusesTheWholeText) {
  EXPECT_EQ(utf8ToAnsi("ok\xF0\x9F\x98\x80"), std::nullopt);  // an emoji, not in CP949
  EXPECT_EQ(utf8ToAnsi("bad\xFF"), std::nullopt);             // not UTF-8 at all
  ScopedCodePage latin("CP1252");
  EXPECT_EQ(utf8ToAnsi("\xEA\xB0\x80"), std::nullopt);
  EXPECT_EQ(utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC"), (Bytes{'c', 'a', 'f', 0xE9, ' ', 0x80}));
  EXPECT_EQ(ansiToUtf8(Bytes{0xB0, 0xA1}), "\xC2\xB0\xC2\xA1");
}

// Noise from a printer must stay visible and must not swallow the characters after it.
TEST(PrinterText, BytesThatStartNoCharacterShowAsReplacements) {
  EXPECT_EQ(ansiToUtf8(Bytes{'a', 0xFF, 'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(ansiToUtf8(Bytes{'a', 0xB0}), "a\xEF\xBF\xBD");  // cut after a lead byte
  EXPECT_EQ(ansiToUtf8(Bytes{}), "");
}

// The same printer bytes read as the same text on Linux (iconv) and on Windows, in every code
// page a printer may be set to, and the text goes back as the same bytes.
struct CodePageCase {
  const char* name;
  const char* codePage;
  Bytes bytes;
  const char* text;
};

class CodePageCaseTest : public testing::TestWithParam<CodePageCase> {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // Wine lacks GB18030 (code page 54936), which Windows has had since XP.
    if (makeCodePage(GetParam().codePage) == nullptr) {
      GTEST_SKIP() << GetParam().codePage << " is not on this system";
    }
#endif
  }
};

class CodePageRoundTrip : public CodePageCaseTest {};

TEST_P(CodePageRoundTrip, BytesReadAsTheTextAndTheTextWritesTheBytes) {
  const CodePageCase& c = GetParam();
  ScopedCodePage codePage(c.codePage);
  EXPECT_EQ(ansiToUtf8(c.bytes), c.text);
  EXPECT_EQ(utf8ToAnsi(c.text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageRoundTrip,
    testing::Values(
        CodePageCase{"Korean",
                     "CP949",
                     {0xB0, 0xA1, 'A', ' ', 0xC7, 0xD1, 0xB1, 0xDB},
                     "\xEA\xB0\x80"
                     "A \xED\x95\x9C\xEA\xB8\x80"},
        // The second byte of 表 is a backslash.
        CodePageCase{"Japanese",
                     "CP932",
                     {0x83, 0x65, 0x83, 0x58, 0x83, 0x67, 0x95, 0x5C},
                     "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE8\xA1\xA8"},
        CodePageCase{
            "SimplifiedChinese", "CP936", {0xD6, 0xD0, 0xCE, 0xC4}, "\xE4\xB8\xAD\xE6\x96\x87"},
        CodePageCase{
            "TraditionalChinese", "CP950", {0xA4, 0xA4, 0xA4, 0xE5}, "\xE4\xB8\xAD\xE6\x96\x87"},
        CodePageCase{"WesternEurope",
                     "CP1252",
                     {'c', 'a', 'f', 0xE9, ' ', 0x80},
                     "caf\xC3\xA9 \xE2\x82\xAC"},
        CodePageCase{"Utf8",
                     "UTF-8",
                     {0xEA, 0xB0, 0x80, 'A'},
                     "\xEA\xB0\x80"
                     "A"},
        // Two bytes, then an emoji in four.
        CodePageCase{"Gb18030",
                     "GB18030",
                     {0xD6, 0xD0, 'A', 0x94, 0x39, 0xFC, 0x36},
                     "\xE4\xB8\xAD"
                     "A\xF0\x9F\x98\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// A byte that starts no character costs that byte alone, in every code page: the characters
// around it come through as iconv reads them.
class BytesAroundAFault : public CodePageCaseTest {};

TEST_P(BytesAroundAFault, ReadAsTheCharactersTheyAre) {
  const CodePageCase& c = GetParam();
  ScopedCodePage codePage(c.codePage);
  EXPECT_EQ(ansiToUtf8(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BytesAroundAFault,
    testing::Values(
        CodePageCase{"Utf8StrayByte",
                     "UTF-8",
                     {0xEA, 0xB0, 0x80, 0xFF, 'A'},
                     "\xEA\xB0\x80\xEF\xBF\xBD"
                     "A"},
        CodePageCase{"Utf8CutCharacter", "UTF-8", {'A', 0xEA, 0xB0}, "A\xEF\xBF\xBD\xEF\xBF\xBD"},
        CodePageCase{
            "KoreanStrayByte", "CP949", {'A', 0xFF, 0xB0, 0xA1}, "A\xEF\xBF\xBD\xEA\xB0\x80"},
        CodePageCase{"Gb18030CutFourBytes",
                     "GB18030",
                     {0xD6, 0xD0, 0x94, 0x39},
                     "\xE4\xB8\xAD\xEF\xBF\xBD"
                     "9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterText, AnUnknownCodePageIsRefusedAndTheCurrentOneKept) {
  EXPECT_FALSE(usePrinterCodePage("NO-SUCH-PAGE"));
  EXPECT_EQ(printerCodePageName(), "CP949");
  EXPECT_EQ(utf8ToAnsi("\xEA\xB0\x80"), (Bytes{0xB0, 0xA1}));
}

TEST(PrinterText, TheCommandLineWinsOverTheEnvironmentWhichWinsOverTheDefault) {
  setEnvironment(kCodePageVariable, nullptr);
  EXPECT_EQ(chosenCodePageName(""), "CP949");
  setEnvironment(kCodePageVariable, "CP1252");
  EXPECT_EQ(chosenCodePageName(""), "CP1252");
  EXPECT_EQ(chosenCodePageName("UTF-8"), "UTF-8");
  setEnvironment(kCodePageVariable, "");  // set, but to nothing
  EXPECT_EQ(chosenCodePageName(""), "CP949");
  setEnvironment(kCodePageVariable, nullptr);
}

TEST(PrinterText, LengthsCountUtf16Units) {
  EXPECT_EQ(utf16Length(""), 0u);
  EXPECT_EQ(utf16Length("abc"), 3u);
  EXPECT_EQ(utf16Length("\xEA\xB0\x80\xED\x95\x9C"), 2u);  // two Hangul syllables
  EXPECT_EQ(utf16Length("a\xF0\x9F\x98\x80"), 3u);         // an emoji is a surrogate pair
}

TEST(AsciiTestLine, IsThePrintableRangeThenALineFeed) {
  const auto line = asciiTestLine();
  ASSERT_EQ(line.size(), 95u);
  EXPECT_EQ(line.front(), 0x21);
  EXPECT_EQ(line[93], 0x7E);
  EXPECT_EQ(line.back(), 0x0A);
}

}  // namespace
}  // namespace z3mq
