/*
 * Drives the family's read chain through Q470Harness: family.read() sends the first request, and
 * answerRequests() lets the scripted printer answer each written request in turn. answerRequests()
 * returns the codes answered, so each test checks the order of requests as well as what the
 * answers put on the main window, the printing-settings page and the network page. The firmware
 * text's second word becomes the session's capability code. That code decides which network
 * requests follow ReadBlackMark when the network tab is current, or which are sent when
 * applyNetworkCapability is called.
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

// The requests of a full read when the network tab is not current; ReadBlackMark is the last of
// them.
const std::vector<FC> kIdentityAndPrintSettings{
    FC::ReadModelName,     FC::ReadFirmwareVersion, FC::ReadFontVersion,  FC::ReadSerialNumber,
    FC::ReadPrintSettings, FC::ReadPaperSaving,     FC::ReadSettingItems, FC::ReadBlackMark};

TEST(Q470Read, ReadSendsModelNameFramedForTheLinkKind) {
  test::Q470Harness serial;
  serial.family.read();
  test::Q470Harness usb{LinkKind::ActualUsb};
  usb.family.read();
  // Byte 4 differs between the two frames, 02 for the default harness and 01 for ActualUsb, and so
  // do the last two bytes.
  EXPECT_EQ(
      serial.link.writes(),
      (std::vector<std::vector<std::uint8_t>>{hex("1B 1B 45 02 02 01 03 00 00 00 00 0D BF")}));
  EXPECT_EQ(
      usb.link.writes(),
      (std::vector<std::vector<std::uint8_t>>{hex("1B 1B 45 02 01 01 03 00 00 00 00 19 4F")}));
  EXPECT_EQ(serial.link.session().responsePending, 1);
}

TEST(Q470Read, WholeChainFillsTheInformationPanelAndThePrintingSettingsPage) {
  test::Q470Harness h;
  h.family.read();
  EXPECT_EQ(h.answerRequests(), kIdentityAndPrintSettings);

  Dialog& main = h.window.main();
  // Each answer's text is appended after its label.
  EXPECT_EQ(main.text(1242), "Model Name: Q470");
  EXPECT_EQ(main.text(1243), "FW Version: V1.05 USEW");
  EXPECT_EQ(main.text(1303), "Font Version: KOR 1.0");
  EXPECT_EQ(main.text(1307), "SN: Q47000123");
  // The second word of "V1.05 USEW" becomes the capability code.
  EXPECT_EQ(h.link.session().capabilityCode, "USEW");
  // A printer with a network part keeps both tabs.
  EXPECT_EQ(main.tabCount(test::TestQ470Window::kTabs), 2);

  const Dialog& page = h.family.printSettingsPage().dialog();
  using namespace print_page;
  const std::vector<std::pair<int, int>> selections{
      {kCodePage, 27},  // 'Page 51 PC1251' is printer code page 6
      {kBaudRate, 5},          {kParity, 2},
      {kHandshaking, 1},       {kAutoCutMode, 0},
      {kPrintDensity, 4},      {kPrintingSpeed, 1},
      {kPaperWidth, 1},        {kColumn, 0},
      {kMultiLanguageFont, 2}, {kPaperSavingMode, 2},
      {kNearSensorSound, 1},   {kUsbMode, 1},
      {kErrorSound, 2},        {kExternalBuzzerPattern, 2},
      {kPrintFinishSound, 1},  {kInternationalCharacterSet, 17},
      {kCodePageType, 1},      {kHandshakingOperation, 1},
      {kBlackMarkMode, 1}};
  for (const auto& [id, index] : selections) EXPECT_EQ(page.selection(id), index) << id;
  // Custom switch 1087 is checked by the scripted ReadSettingItems answer, and 1086 is not.
  EXPECT_TRUE(page.isChecked(1087));
  EXPECT_FALSE(page.isChecked(1086));
  EXPECT_EQ(page.text(kBlackMarkLength), "50");
  EXPECT_EQ(page.text(kPrintAfterBlackMark), "-12");
  EXPECT_TRUE(page.isEnabled(kBlackMarkWidth));
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

TEST(Q470Read, NetworkTabCurrentContinuesIntoTheNetworkSettings) {
  test::Q470Harness h;
  // With tab 1 current, the chain goes on after ReadBlackMark into the requests that the USEW code
  // calls for.
  h.window.main().setCurrentTab(test::TestQ470Window::kTabs, 1);
  h.family.read();
  std::vector<FC> expected = kIdentityAndPrintSettings;
  expected.insert(expected.end(), {FC::ReadInterface, FC::ReadInterface, FC::ReadWifiSettings});
  EXPECT_EQ(h.answerRequests(), expected);

  using namespace network_page;
  const Dialog& page = h.family.networkPage().dialog();
  EXPECT_EQ(page.address(kEthernetAddress), ipv4(10, 0, 0, 5));
  EXPECT_EQ(page.address(kEthernetSubnetMask), ipv4(255, 0, 0, 0));
  EXPECT_EQ(page.selection(kEthernetDhcpMode), 1);
  // DHCP mode index 1 leaves the address enabled, while the Wi-Fi group at index 0 has its address
  // disabled.
  EXPECT_TRUE(page.isEnabled(kEthernetAddress));
  EXPECT_EQ(page.text(kEthernetMacAddress), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(page.address(kWifiGateway), ipv4(172, 16, 0, 1));
  EXPECT_EQ(page.selection(kWifiDhcpMode), 0);
  EXPECT_FALSE(page.isEnabled(kWifiAddress));
  EXPECT_EQ(page.text(kWifiMacAddress), "11-22-33-44-55-66");
  EXPECT_EQ(page.selection(kWifiMode), 1);
  EXPECT_EQ(page.selection(kSecurityProtocol), 2);
  EXPECT_EQ(page.selection(kEncryption), 1);
  EXPECT_EQ(page.text(kSsid), "OfficeAP");
  EXPECT_EQ(page.text(kPassword), "secret123");
  EXPECT_EQ(page.text(kLocalPort), "9100");
  const NetworkSettings values = h.family.networkPage().values();
  EXPECT_EQ(values.wifi.ssid, "OfficeAP");
  // The password is held in a wrapper and read back through reveal().
  EXPECT_EQ(values.wifi.password.reveal(), "secret123");
}

// One firmware text and the network requests its capability code should produce.
struct ChainCase {
  const char* name;
  const char* firmware;
  std::vector<FC> networkRequests;
};

class Q470NetworkChain : public testing::TestWithParam<ChainCase> {};

TEST_P(Q470NetworkChain, SelectingTheNetworkTabRunsTheChainOfTheCapabilityCode) {
  test::Q470Harness h;
  h.printer.setInformationText(FC::ReadFirmwareVersion, GetParam().firmware);
  // The read is answered first so the capability code is set; only then is the tab switched and
  // the network chain started by hand.
  h.family.read();
  h.answerRequests();
  h.window.main().setCurrentTab(test::TestQ470Window::kTabs, 1);
  h.family.applyNetworkCapability();
  EXPECT_EQ(h.answerRequests(), GetParam().networkRequests);
}

// USE reads the interface once; a W adds a second interface read and the Wi-Fi settings; a B adds
// the Bluetooth settings and address. USS alone reads no interface. A text with one word, or with
// two spaces so that the second word is empty, gives an empty code and no requests.
INSTANTIATE_TEST_SUITE_P(
    Codes, Q470NetworkChain,
    testing::Values(
        ChainCase{"USE", "V1 USE", {FC::ReadInterface}},
        ChainCase{"USEW", "V1 USEW", {FC::ReadInterface, FC::ReadInterface, FC::ReadWifiSettings}},
        ChainCase{"USEB",
                  "V1 USEB",
                  {FC::ReadInterface, FC::ReadBluetoothSettings, FC::ReadBluetoothAddress}},
        ChainCase{"USSW", "V1 USSW", {FC::ReadInterface, FC::ReadWifiSettings}},
        ChainCase{"USSB", "V1 USSB", {FC::ReadBluetoothSettings, FC::ReadBluetoothAddress}},
        ChainCase{"ThirdWordIgnored",
                  "V1 USSB extra",
                  {FC::ReadBluetoothSettings, FC::ReadBluetoothAddress}},
        ChainCase{"OneWordEmptyCode", "V1", {}}, ChainCase{"TwoSpacesEmptyCode", "V1  USEW", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same chain, appended after the eight print-setting reads, when tab 1 is already current as
// read() starts.
TEST_P(Q470NetworkChain, NetworkTabCurrentDuringReadRunsTheSameChainAfterBlackMark) {
  test::Q470Harness h;
  h.printer.setInformationText(FC::ReadFirmwareVersion, GetParam().firmware);
  h.window.main().setCurrentTab(test::TestQ470Window::kTabs, 1);
  h.family.read();
  std::vector<FC> expected = kIdentityAndPrintSettings;
  expected.insert(expected.end(), GetParam().networkRequests.begin(),
                  GetParam().networkRequests.end());
  EXPECT_EQ(h.answerRequests(), expected);
}

TEST(Q470Read, BluetoothAnswersFillTheBluetoothGroup) {
  test::Q470Harness h;
  // Setting the code directly skips the identity and print-setting reads.
  h.link.session().capabilityCode = "USSB";
  h.family.applyNetworkCapability();
  h.answerRequests();
  using namespace network_page;
  const Dialog& page = h.family.networkPage().dialog();
  EXPECT_EQ(page.text(kDeviceName), "Q470-BT");
  EXPECT_EQ(page.text(kPinCode), "1234");
  EXPECT_EQ(page.text(kDeviceAddress), "00-11-22-AA-BB-CC");
  EXPECT_EQ(h.family.networkPage().values().bluetooth.deviceName, "Q470-BT");
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

TEST(Q470Read, DeviceNameAnswerOutOfBoundsRunsTheLengthCheck) {
  test::Q470Harness h;
  // A device name of 21 characters is one more than the length the name check allows.
  h.printer.setAnswer(FC::ReadBluetoothSettings,
                      ScriptedQ470Printer::countedTexts({}, std::string(21, 'N'), "12"));
  h.link.session().capabilityCode = "USSB";
  h.family.applyNetworkCapability();
  h.answerRequests();
  // The name is checked as it arrives, before the PIN code of the same answer is shown.
  EXPECT_EQ(h.messageBoxes.texts(),
            (std::vector<std::string>{"Please check the number of characters in the Device name"}));
  EXPECT_EQ(h.family.networkPage().dialog().text(network_page::kPinCode), "12");
}

// Capability code USS has no network part. Since ReadFontVersion gets no answer, the chain stops
// there, which shows the tab was removed as the firmware answer arrived.
TEST(Q470Read, PrinterWithoutNetworkModuleLosesTheNetworkTabBeforeFontVersionIsAsked) {
  test::Q470Harness h;
  h.printer.setInformationText(FC::ReadFirmwareVersion, "X USS");
  h.printer.forget(FC::ReadFontVersion);
  h.family.read();
  EXPECT_EQ(h.answerRequests(),
            (std::vector{FC::ReadModelName, FC::ReadFirmwareVersion, FC::ReadFontVersion}));
  Dialog& main = h.window.main();
  EXPECT_EQ(main.items(test::TestQ470Window::kTabs), (std::vector<std::string>{"Menu Setting"}));
  // The print page is hidden once while the tab is removed and is visible again afterwards.
  EXPECT_EQ(h.window.printPageHidings(), 1);
  EXPECT_TRUE(h.family.printSettingsPage().dialog().isDialogVisible());
  EXPECT_EQ(h.link.session().capabilityCode, "USS");
}

TEST(Q470Read, SimilarCodesKeepTheNetworkTab) {
  // Each of these differs from USS, by an extra letter, by case or by a digit, so the tab stays.
  for (const char* firmware : {"X USSW", "X uss", "X USS2"}) {
    test::Q470Harness h;
    h.printer.setInformationText(FC::ReadFirmwareVersion, firmware);
    h.family.read();
    h.answerRequests();
    EXPECT_EQ(h.window.main().tabCount(test::TestQ470Window::kTabs), 2) << firmware;
  }
}

TEST(Q470Read, EmptyAndLongTextsAreShownAsReceived) {
  test::Q470Harness h;
  const std::string longSerial(40, '7');
  // An empty model name still gets the label and its space, and a 40-character serial number is
  // not cut.
  h.printer.setInformationText(FC::ReadModelName, "");
  h.printer.setInformationText(FC::ReadSerialNumber, longSerial);
  h.family.read();
  EXPECT_EQ(h.answerRequests(), kIdentityAndPrintSettings);
  EXPECT_EQ(h.window.main().text(1242), "Model Name: ");
  EXPECT_EQ(h.window.main().text(1307), "SN: " + longSerial);
}

TEST(Q470Read, AcknowledgementsAndUnknownCodesChangeNothing) {
  test::Q470Harness h;
  const PrintSettings before = h.family.printSettingsPage().values();
  // None of these codes, nor the frame cut short below, writes a request, changes the page, raises
  // a message or touches the model label.
  for (const std::uint16_t code : {0x0202, 0x021E, 0x0224, 0x0228, 0x0150, 0xFFFF}) {
    h.family.onFramedAnswer(buildFrame(LinkKind::SerialEmulate, code, hex("01 02 03")));
  }
  h.family.onFramedAnswer(hex("1B 1B 45 02 02 01"));  // not even a header
  EXPECT_TRUE(h.link.writes().empty());
  EXPECT_EQ(h.family.printSettingsPage().values(), before);
  // Before any answer the label has no trailing space; an answer adds the space and the text.
  EXPECT_EQ(h.window.main().text(1242), "Model Name:");
  EXPECT_TRUE(h.messageBoxes.texts().empty());
}

TEST(Q470Read, SilentPrinterStopsTheChainWhereItFallsSilent) {
  test::Q470Harness h;
  // The request is still sent but gets no answer, so the chain ends with it.
  h.printer.forget(FC::ReadPaperSaving);
  h.family.read();
  EXPECT_EQ(h.answerRequests(),
            (std::vector{FC::ReadModelName, FC::ReadFirmwareVersion, FC::ReadFontVersion,
                         FC::ReadSerialNumber, FC::ReadPrintSettings, FC::ReadPaperSaving}));
}

}  // namespace
}  // namespace z3mq
