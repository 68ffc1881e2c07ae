/*
 * Tests what the family's write(page) sends. write(0) first checks the black-mark ranges, then
 * sends the printing-settings page as fourteen framed writes in a fixed order. write(1) first
 * checks text lengths and the code page, then sends the network requests that the session's
 * capability code calls for. Frames go to the harness's fake link, and writtenCodes and
 * writtenPayload read them back by position. A failed write is logged to the window, while a range
 * or length failure shows a message box and nothing is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framed/hex.h"
#include "framed/network_page_ids.h"
#include "framed/print_settings_page_ids.h"
#include "framed/q470_harness.h"

namespace z3mq {
namespace {

using FC = FramedCode;
using test::hex;

// The order of a full printing-settings write; the black-mark frame is at index 12.
const std::vector<FC> kFourteen{FC::WriteCodePage,     FC::WriteBaudRate,     FC::WriteParity,
                                FC::WriteHandshaking,  FC::WritePrintDensity, FC::WritePrintSpeed,
                                FC::WritePaperWidth,   FC::WriteColumns,      FC::WriteCharacterSet,
                                FC::WriteCodePageType, FC::WriteFontLanguage, FC::WritePaperSaving,
                                FC::WriteBlackMark,    FC::WriteSettingItems};

class Q470Write : public testing::Test {
 protected:
  // Shorthands for the two pages' dialogs inside the harness.
  Dialog& printPage() { return h.family.printSettingsPage().dialog(); }
  Dialog& networkPage() { return h.family.networkPage().dialog(); }

  // Black Mark Mode 'Enable' and the five values, as a user enters them.
  void enterBlackMark(const char* length, const char* width, const char* printAfter,
                      const char* cutAfter, const char* level) {
    using namespace print_page;
    ASSERT_TRUE(printPage().userSelect(kBlackMarkMode, 1));
    ASSERT_TRUE(printPage().userSetText(kBlackMarkLength, length));
    ASSERT_TRUE(printPage().userSetText(kBlackMarkWidth, width));
    ASSERT_TRUE(printPage().userSetText(kPrintAfterBlackMark, printAfter));
    ASSERT_TRUE(printPage().userSetText(kCutAfterBlackMark, cutAfter));
    ASSERT_TRUE(printPage().userSetText(kBmValue, level));
  }

  test::Q470Harness h;
};

TEST_F(Q470Write, PrintingSettingsWithBlackMarkDisabledSendFourteenFramesInOrder) {
  h.family.write(0);
  EXPECT_EQ(h.writtenCodes(), kFourteen);
  // With the mode disabled, the black-mark frame carries only two bytes.
  EXPECT_EQ(h.writtenPayload(12), hex("01 00"));
  EXPECT_EQ(h.writtenPayload(0), hex("00 00"));
  // Every frame carries 02 at byte 4, as the default harness frames do.
  for (const auto& frame : h.link.writes()) EXPECT_EQ(frame[4], 0x02);
  EXPECT_TRUE(h.messageBoxes.texts().empty());
  EXPECT_TRUE(h.window.log().empty());

  // A second write appends fourteen more frames, read from position 14 on.
  h.family.write(0);
  EXPECT_EQ(h.writtenCodes(14), kFourteen);
}

// A printer that stops taking data mid-operation: the window waits for one write only.
TEST_F(Q470Write, AFailedWriteStopsTheRestAndIsLoggedInRed) {
  // The write at index 3 fails, so the first three frames go out and the log names
  // WriteHandshaking.
  h.link.failWritesFrom(3);
  h.family.write(0);
  EXPECT_EQ(h.writtenCodes(), std::vector<FC>(kFourteen.begin(), kFourteen.begin() + 3));
  EXPECT_EQ(h.window.log(), std::vector<std::string>{"0 Write failed: WriteHandshaking\n"});
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

// Whichever button, tab or answer sends it, a request the printer does not take is named in red.
TEST(Q470Requests, EveryRequestThatFailsIsLoggedInRed) {
  struct Case {
    const char* name;
    void (*send)(test::Q470Harness&);
    const char* logged;
  };
  const Case cases[] = {
      {"READ", [](test::Q470Harness& h) { h.family.read(); }, "ReadModelName"},
      {"Print Setting Page",
       [](test::Q470Harness& h) {
         h.family.printSettingsPage().dialog().userClick(print_page::kPrintSettingPageButton);
       },
       "PrintSettingPage"},
      {"Print ASCII",
       [](test::Q470Harness& h) {
         h.family.printSettingsPage().dialog().userClick(print_page::kPrintAsciiButton);
       },
       "ASCII test line"},
      {"network tab in view",
       [](test::Q470Harness& h) {
         h.link.session().capabilityCode = "USSB";
         h.family.applyNetworkCapability();
       },
       "ReadBluetoothSettings"},
  };
  for (const Case& c : cases) {
    test::Q470Harness h;
    // The very first write fails, so each case logs the first request its action sends.
    h.link.failWritesFrom(0);
    c.send(h);
    EXPECT_EQ(h.window.log(),
              std::vector<std::string>{"0 Write failed: " + std::string(c.logged) + "\n"})
        << c.name;
  }
}

TEST_F(Q470Write, DisabledBlackMarkChecksNothing) {
  // Every value here is out of range, but none is checked once the mode is set back to index 0.
  enterBlackMark("49", "2", "-13", "-24", "x");
  ASSERT_TRUE(printPage().userSelect(print_page::kBlackMarkMode, 0));
  h.family.write(0);
  EXPECT_EQ(h.writtenCodes(), kFourteen);
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

TEST_F(Q470Write, BoundaryBlackMarkValuesPassAndTravelInDots) {
  // The smallest allowed values travel in dots: 50 mm becomes 90 01 (400), 3 mm becomes 0x18 (24),
  // -12 becomes A0 FF (-96) and -23 becomes 48 FF (-184). The level 30 goes as 0x1E, unscaled.
  enterBlackMark("50", "3", "-12", "-23", "30");
  h.family.write(0);
  ASSERT_EQ(h.writtenCodes(), kFourteen);
  EXPECT_EQ(h.writtenPayload(12),
            hex("01 01 02 90 01 00 00 03 18 00 00 00 04 A0 FF 05 48 FF 06 1E"));
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

TEST_F(Q470Write, UpperBoundaryBlackMarkValuesPass) {
  enterBlackMark("500", "30", "500", "500", "210");
  h.family.write(0);
  EXPECT_EQ(h.writtenCodes(), kFourteen);
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

// Five black-mark texts in field order, and the one message expected.
struct RangeCase {
  const char* name;
  const char* values[5];
  const char* message;
};

class Q470WriteBlackMarkRange : public Q470Write, public testing::WithParamInterface<RangeCase> {};

// The checks run in field order and stop at the first failure, so a case with all five values bad
// names only the length.
TEST_P(Q470WriteBlackMarkRange, FirstValueOutOfRangeIsShownAndNothingSent) {
  const auto& v = GetParam().values;
  enterBlackMark(v[0], v[1], v[2], v[3], v[4]);
  h.family.write(0);
  EXPECT_TRUE(h.link.writes().empty());
  EXPECT_EQ(h.messageBoxes.texts(), (std::vector<std::string>{GetParam().message}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Q470WriteBlackMarkRange,
    testing::Values(
        RangeCase{"LengthBelow", {"49", "3", "0", "0", "30"}, "Check the range 50 ~ 500mm"},
        RangeCase{"LengthAbove", {"501", "3", "0", "0", "30"}, "Check the range 50 ~ 500mm"},
        RangeCase{
            "LengthFirstOfSeveral", {"49", "2", "-13", "-24", "29"}, "Check the range 50 ~ 500mm"},
        RangeCase{"WidthBelow", {"50", "2", "0", "0", "30"}, "Check the range 3 ~ 30mm"},
        RangeCase{"WidthAbove", {"50", "31", "0", "0", "30"}, "Check the range 3 ~ 30mm"},
        RangeCase{"PrintAfterBelow", {"50", "3", "-13", "0", "30"}, "Check the range -12 ~ 500mm"},
        RangeCase{"PrintAfterAbove", {"50", "3", "501", "0", "30"}, "Check the range -12 ~ 500mm"},
        RangeCase{"CutAfterBelow", {"50", "3", "0", "-24", "30"}, "Check the range -23 ~ 500mm"},
        RangeCase{"CutAfterAbove", {"50", "3", "0", "501", "30"}, "Check the range -23 ~ 500mm"},
        RangeCase{"LevelBelow", {"50", "3", "0", "0", "29"}, "Check the level 30 ~ 210"},
        RangeCase{"LevelAbove", {"50", "3", "0", "0", "211"}, "Check the level 30 ~ 210"},
        RangeCase{
            "LevelWithoutDigitsIsZero", {"50", "3", "0", "0", "abc"}, "Check the level 30 ~ 210"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Q470Write, NoCodePageSelectionSendsTheOtherThirteenAndSaysSo) {
  // Code page 8 has no row, so the code page list ends up with no selection.
  h.family.printSettingsPage().applyAnswer(FC::ReadPrintSettings,
                                           hex("08 00 00 00 00 00 00 00 00 00 30 30 33 00 00 FB"));
  ASSERT_EQ(printPage().selection(print_page::kCodePage), -1);
  h.family.write(0);
  // Only WriteCodePage is skipped; the other thirteen frames go out, and the log names the skipped
  // one.
  EXPECT_EQ(h.writtenCodes(), std::vector(kFourteen.begin() + 1, kFourteen.end()));
  ASSERT_EQ(h.window.log().size(), 1u);
  EXPECT_NE(h.window.log()[0].find("WriteCodePage"), std::string::npos);
}

TEST_F(Q470Write, WithTheChannelClosedNothingIsWritten) {
  h.link.close();
  h.family.write(0);
  EXPECT_TRUE(h.link.writes().empty());
  // Nothing is written, yet a response is still counted as pending.
  EXPECT_EQ(h.link.session().responsePending, 1);
}

struct NetworkWriteCase {
  const char* name;
  const char* code;
  std::vector<FC> requests;
};

class Q470WriteNetwork : public Q470Write, public testing::WithParamInterface<NetworkWriteCase> {};

TEST_P(Q470WriteNetwork, SendsWhatTheCapabilityCodeCallsFor) {
  h.link.session().capabilityCode = GetParam().code;
  h.family.write(1);
  EXPECT_EQ(h.writtenCodes(), GetParam().requests);
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

// USSB writes only the Bluetooth settings, with no Bluetooth address frame. USS and an empty code
// write nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, Q470WriteNetwork,
    testing::Values(
        NetworkWriteCase{"USE", "USE", {FC::WriteInterface}},
        NetworkWriteCase{
            "USEW", "USEW", {FC::WriteInterface, FC::WriteInterface, FC::WriteWifiSettings}},
        NetworkWriteCase{"USEB", "USEB", {FC::WriteInterface, FC::WriteBluetoothSettings}},
        NetworkWriteCase{"USSW", "USSW", {FC::WriteInterface, FC::WriteWifiSettings}},
        NetworkWriteCase{"USSB", "USSB", {FC::WriteBluetoothSettings}},
        NetworkWriteCase{"USS", "USS", {}}, NetworkWriteCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Q470Write, NetworkUsewCarriesBothPortByteOrdersAndTheLongestTexts) {
  using namespace network_page;
  h.link.session().capabilityCode = "USEW";
  ASSERT_TRUE(networkPage().userSelect(kEthernetDhcpMode, 1));
  ASSERT_TRUE(networkPage().userSetAddress(kEthernetGateway, ipv4(192, 168, 10, 254)));
  ASSERT_TRUE(networkPage().userSetText(kSsid, std::string(32, 'S')));
  ASSERT_TRUE(networkPage().userSetText(kPassword, std::string(63, 'P')));
  h.family.write(1);
  ASSERT_EQ(h.writtenCodes(),
            (std::vector{FC::WriteInterface, FC::WriteInterface, FC::WriteWifiSettings}));
  EXPECT_EQ(h.writtenPayload(0), hex("00 C0 A8 0A 0A C0 A8 0A FE FF FF FF 00 23 8C 00"));
  EXPECT_EQ(h.writtenPayload(1), hex("01 C0 A8 C0 01 C0 A8 C0 01 FF FF FF 00 8C 23 01"));
  const std::vector<std::uint8_t> wifi = h.writtenPayload(2);
  // A 32-character SSID and a 63-character password, the longest this test shows passing, still
  // fit the 100-byte payload.
  ASSERT_EQ(wifi.size(), 100u);
  EXPECT_EQ(std::vector(wifi.begin(), wifi.begin() + 5), hex("55 33 77 20 3F"));
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

struct LengthCase {
  const char* name;
  int field;
  std::string text;
  const char* message;
};

class Q470WriteNetworkLengths : public Q470Write, public testing::WithParamInterface<LengthCase> {};

TEST_P(Q470WriteNetworkLengths, FailingTextIsShownAndNothingSentWhateverTheCode) {
  h.link.session().capabilityCode = "USE";
  {
    Dialog::SuppressNotifications quiet{networkPage()};
    // Set quietly, so only the later user edit makes the page read this text.
    networkPage().setText(GetParam().field, GetParam().text);
  }
  ASSERT_TRUE(networkPage().userSetText(network_page::kLocalPort, "9100"));  // reads the fields
  h.family.write(1);
  EXPECT_TRUE(h.link.writes().empty());
  EXPECT_EQ(h.messageBoxes.texts(), (std::vector<std::string>{GetParam().message}));
}

// Texts that fail: an empty or 33-character SSID, a password of 7 or 64 characters, a device name
// of 21, and a PIN of 3 or 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, Q470WriteNetworkLengths,
    testing::Values(LengthCase{"SsidEmpty", network_page::kSsid, "",
                               "Please check the number of characters in the SSID"},
                    LengthCase{"Ssid33", network_page::kSsid, std::string(33, 's'),
                               "Please check the number of characters in the SSID"},
                    LengthCase{"Password7", network_page::kPassword, "1234567",
                               "Please check the number of characters in the Password"},
                    LengthCase{"Password64", network_page::kPassword, std::string(64, 'p'),
                               "Please check the number of characters in the Password"},
                    LengthCase{"DeviceName21", network_page::kDeviceName, std::string(21, 'n'),
                               "Please check the number of characters in the Device name"},
                    LengthCase{"Pin3", network_page::kPinCode, "123",
                               "Please check the number of characters in the PIN code"},
                    LengthCase{"Pin9", network_page::kPinCode, "123456789",
                               "Please check the number of characters in the PIN code"}),
    [](const auto& info) { return std::string(info.param.name); });

// Hangul travels in the printers' code page, and the length byte counts its bytes.
TEST_F(Q470Write, HangulReachesThePrinterInItsCodePage) {
  h.link.session().capabilityCode = "USSB";
  // Two Hangul characters given as six UTF-8 bytes reach the payload as four code-page bytes.
  ASSERT_TRUE(networkPage().userSetText(network_page::kDeviceName, "\xEA\xB0\x80\xEB\x82\x98"));
  h.family.write(1);
  ASSERT_EQ(h.writtenCodes(), std::vector{FC::WriteBluetoothSettings});
  EXPECT_EQ(h.writtenPayload(0), hex("04 04 B0 A1 B3 AA 30 38 36 33"));
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

// Never '?' on the printer: the text is refused, naming the field, before anything is sent.
TEST_F(Q470Write, ATextTheCodePageCannotHoldIsNamedAndNothingSent) {
  h.link.session().capabilityCode = "USEB";
  // The name ends in a four-byte UTF-8 character that CP949 cannot encode.
  ASSERT_TRUE(networkPage().userSetText(network_page::kDeviceName, "Kasse \xF0\x9F\x98\x80"));
  h.family.write(1);
  EXPECT_TRUE(h.link.writes().empty());
  EXPECT_EQ(h.messageBoxes.texts(),
            (std::vector<std::string>{
                "The Device name contains a character that code page CP949 cannot hold"}));
}

TEST_F(Q470Write, NetworkLengthChecksRunInTheirOrderAndStopAtTheFirst) {
  h.link.session().capabilityCode = "USSB";
  // Both the PIN and the password are too short, but only the password is named. Its check comes
  // first even though USSB sends no Wi-Fi frame.
  ASSERT_TRUE(networkPage().userSetText(network_page::kPinCode, "1"));
  ASSERT_TRUE(networkPage().userSetText(network_page::kPassword, "short"));
  h.family.write(1);
  EXPECT_TRUE(h.link.writes().empty());
  EXPECT_EQ(h.messageBoxes.texts(),
            (std::vector<std::string>{"Please check the number of characters in the Password"}));
}

}  // namespace
}  // namespace z3mq
