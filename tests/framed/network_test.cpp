/*
 * Tests the network settings codec: decoding the printer's interface, Wi-Fi and Bluetooth answers
 * into NetworkSettings, building the write records, the character and length checks run before a
 * write, and the capability code rules that choose groups, read and writes. Answers are byte
 * payloads built with hex and concat and read field by field at fixed places. Texts travel in the
 * printers' code page, so several cases put UTF-8 on one side and code page bytes on the other.
 * ScopedCodePage switches that code page for one test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codec/text.h"
#include "framed/codec/network_capability.h"
#include "framed/codec/network_checks.h"
#include "framed/codec/network_decode.h"
#include "framed/codec/network_encode.h"
#include "framed/hex.h"
#include "support/scoped_code_page.h"

namespace z3mq {
namespace {

using test::hex;

// Takes a by value so it can append the text bytes and return the result. It is used to follow a
// hex header with raw text.
std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, std::string_view b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct InterfaceCase {
  const char* name;
  const char* payload;
  NetworkInterface which;
  IpInterfaceSettings expected;
};

class InterfaceAnswerTest : public testing::TestWithParam<InterfaceCase> {};

// localPort is set to 1234 first and the expected settings keep it, so the port bytes in an
// interface answer never reach localPort. Only the interface named by the first byte changes.
TEST_P(InterfaceAnswerTest, FillsTheNamedInterfaceOnly) {
  const InterfaceCase& c = GetParam();
  NetworkSettings settings;
  settings.localPort = 1234;
  const NetworkSettings before = settings;
  EXPECT_EQ(applyInterfaceAnswer(hex(c.payload), settings), c.which);
  NetworkSettings expected = before;
  (c.which == NetworkInterface::Ethernet ? expected.ethernet : expected.wifi.ip) = c.expected;
  EXPECT_EQ(settings, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, InterfaceAnswerTest,
    testing::Values(
        InterfaceCase{
            "EthernetStatic",
            "00 0A 00 00 05 0A 00 00 01 FF FF 00 00 11 22 00 00 1A 2B 3C 4D 5E",
            NetworkInterface::Ethernet,
            {1, ipv4(10, 0, 0, 5), ipv4(10, 0, 0, 1), ipv4(255, 255, 0, 0), "00-1A-2B-3C-4D-5E"}},
        InterfaceCase{"EthernetDynamic",
                      "00 C0 A8 01 02 C0 A8 01 01 FF FF FF 00 23 8C 01 A0 B1 C2 D3 E4 F5",
                      NetworkInterface::Ethernet,
                      {0, ipv4(192, 168, 1, 2), ipv4(192, 168, 1, 1), ipv4(255, 255, 255, 0),
                       "A0-B1-C2-D3-E4-F5"}},
        InterfaceCase{"AnyNonZeroByteIsWifi",
                      "07 AC 10 00 09 AC 10 00 01 FF F0 00 00 8C 23 05 01 02 03 04 05 06",
                      NetworkInterface::Wifi,
                      {0, ipv4(172, 16, 0, 9), ipv4(172, 16, 0, 1), ipv4(255, 240, 0, 0),
                       "01-02-03-04-05-06"}},
        InterfaceCase{"ShortAnswerReadsMissingBytesAsZero",
                      "01 C0 A8",
                      NetworkInterface::Wifi,
                      {1, ipv4(192, 168, 0, 0), 0, 0, "00-00-00-00-00-00"}}),
    [](const auto& info) { return info.param.name; });

struct WifiAnswerCase {
  const char* name;
  std::vector<std::uint8_t> payload;
  int mode;
  int security;
  int encryption;
  std::string ssid;
  std::string password;
};

class WifiSettingsAnswerTest : public testing::TestWithParam<WifiAnswerCase> {};

TEST_P(WifiSettingsAnswerTest, SetsListsAndTexts) {
  const WifiAnswerCase& c = GetParam();
  NetworkSettings settings;
  applyWifiSettingsAnswer(c.payload, settings);
  EXPECT_EQ(settings.wifi.mode, c.mode);
  EXPECT_EQ(settings.wifi.securityProtocol, c.security);
  EXPECT_EQ(settings.wifi.encryption, c.encryption);
  EXPECT_EQ(settings.wifi.ssid, c.ssid);
  EXPECT_EQ(settings.wifi.password.reveal(), c.password);
}

// The header is mode, security protocol, encryption, SSID length and password length, and each
// text then takes its declared width. "Cafepassword" with lengths 3 and 8 gives "Caf" and
// "epasswor". A zero byte ends a text without shrinking the width it takes, so "ab\0d" still uses
// four bytes. A width past the payload end stops there, giving "pass" for a width of 9. The header
// bytes in UnknownBytesGiveFirstItems give index 0 throughout.
INSTANTIATE_TEST_SUITE_P(
    Answers, WifiSettingsAnswerTest,
    testing::Values(
        WifiAnswerCase{"StaWpa2Aes", concat(hex("55 55 77 03 08"), "Cafepassword"), 0, 2, 0, "Caf",
                       "epasswor"},
        WifiAnswerCase{"ApWpaTpik", concat(hex("AA 33 00 02 00"), "ab"), 1, 1, 1, "ab", ""},
        WifiAnswerCase{"UnknownBytesGiveFirstItems", concat(hex("00 77 12 01 01"), "xy"), 0, 0, 0,
                       "x", "y"},
        WifiAnswerCase{"LongTextsShownWhole",
                       concat(hex("55 00 77 20 3F"), std::string(32, 's') + std::string(63, 'p')),
                       0, 0, 0, std::string(32, 's'), std::string(63, 'p')},
        WifiAnswerCase{"TextsCutAtPayloadEnd", concat(hex("55 00 77 04 09"), "netwpass"), 0, 0, 0,
                       "netw", "pass"},
        WifiAnswerCase{"ZeroByteEndsText",
                       concat(hex("55 00 77 04 02"), std::string_view("ab\0dpw", 6)), 0, 0, 0, "ab",
                       "pw"},
        // "가" is B0 A1 in the printers' code page.
        WifiAnswerCase{"HangulToUtf8", concat(hex("55 00 77 02 00"), "\xB0\xA1"), 0, 0, 0,
                       "\xEA\xB0\x80", ""}),
    [](const auto& info) { return info.param.name; });

// The settings answer is name length, PIN length, then the texts. "Q470A1234" with lengths 5 and 4
// splits into "Q470A" and "1234", while "Q47" fills only the name and leaves the PIN empty. The
// address answer takes six bytes and reads missing ones as zero.
TEST(BluetoothAnswers, SettingsAndAddress) {
  NetworkSettings settings;
  applyBluetoothSettingsAnswer(concat(hex("05 04"), "Q470A1234"), settings);
  EXPECT_EQ(settings.bluetooth.deviceName, "Q470A");
  EXPECT_EQ(settings.bluetooth.pinCode.reveal(), "1234");
  applyBluetoothSettingsAnswer(concat(hex("05 04"), "Q47"), settings);
  EXPECT_EQ(settings.bluetooth.deviceName, "Q47");
  EXPECT_EQ(settings.bluetooth.pinCode.reveal(), "");

  applyBluetoothAddressAnswer(hex("00 1A 2B 3C 4D 5E"), settings);
  EXPECT_EQ(settings.bluetooth.address, "00-1A-2B-3C-4D-5E");
  applyBluetoothAddressAnswer(hex("AB"), settings);
  EXPECT_EQ(settings.bluetooth.address, "AB-00-00-00-00-00");
}

// Encoding each settings record and decoding it back must give equal Wi-Fi and Bluetooth settings,
// including Hangul texts that change byte form on the way.
TEST(NetworkWrite, RecordsRoundTripThroughTheirAnswers) {
  NetworkSettings written;
  written.wifi.mode = 1;
  written.wifi.securityProtocol = 2;
  written.wifi.encryption = 1;
  written.wifi.ssid = "\xEC\xB9\xB4\xED\x8E\x98 WLAN";  // "카페 WLAN"
  written.wifi.password = Secret("geheim123");
  written.bluetooth.deviceName = "\xEC\xA3\xBC\xEB\xB0\xA9 3";  // "주방 3"
  written.bluetooth.pinCode = Secret("9876");
  NetworkSettings read;
  applyWifiSettingsAnswer(wifiSettingsWrite(written).payload, read);
  applyBluetoothSettingsAnswer(bluetoothSettingsWrite(written).payload, read);
  EXPECT_EQ(read.wifi, written.wifi);
  EXPECT_EQ(read.bluetooth, written.bluetooth);
}

TEST(NetworkWrite, EthernetAndWifiInterfaceRecords) {
  NetworkSettings settings;
  settings.ethernet.dhcpMode = kStaticIp;
  settings.wifi.ip.dhcpMode = 0;
  EXPECT_EQ(ethernetInterfaceWrite(settings),
            (FramedRequest{FramedCode::WriteInterface,
                           hex("00 C0 A8 0A 0A C0 A8 0A 01 FF FF FF 00 23 8C 00")}));
  EXPECT_EQ(wifiInterfaceWrite(settings),
            (FramedRequest{FramedCode::WriteInterface,
                           hex("01 C0 A8 C0 01 C0 A8 C0 01 FF FF FF 00 8C 23 01")}));
}

// The payload is the five header bytes plus 32 SSID bytes and 63 password bytes, 100 in all. Mode
// -1, protocol 3 and encryption 2 lie outside their lists, and the header expected for them is AA
// 00 77.
TEST(NetworkWrite, WifiSettingsCountBytesAndMapUnknownIndexes) {
  NetworkSettings settings;
  settings.wifi.mode = -1;
  settings.wifi.securityProtocol = 3;
  settings.wifi.encryption = 2;
  settings.wifi.ssid = std::string(32, 's');
  settings.wifi.password = Secret(std::string(63, 'p'));
  const FramedRequest request = wifiSettingsWrite(settings);
  ASSERT_EQ(request.payload.size(), 100u);
  EXPECT_EQ(std::vector<std::uint8_t>(request.payload.begin(), request.payload.begin() + 5),
            hex("AA 00 77 20 3F"));

  // Two Hangul syllables are four bytes on the wire, and the length byte says so.
  settings.wifi.ssid = "\xEA\xB0\x80\xEB\x82\x98";
  settings.wifi.password = Secret("12345678");
  EXPECT_EQ(wifiSettingsWrite(settings).payload,
            concat(hex("AA 00 77 04 08 B0 A1 B3 AA"), "12345678"));
}

// Only texts in records that the capability code sends are checked: the PIN with a B code, the
// Password with a W code, and USE sends neither. The Hangul SSID set at the end encodes, so the
// Password is still the text named.
TEST(NetworkWrite, TextsTheCodePageCannotHoldAreNamedForTheRecordsSent) {
  NetworkSettings settings;
  EXPECT_EQ(firstUnencodableNetworkText("USEW", settings), std::nullopt);
  settings.bluetooth.pinCode = Secret("12\xF0\x9F\x98\x80");               // an emoji: not in CP949
  EXPECT_EQ(firstUnencodableNetworkText("USEW", settings), std::nullopt);  // not sent
  EXPECT_EQ(firstUnencodableNetworkText("USEB", settings),
            "The PIN-Code contains a character that code page CP949 cannot hold");
  settings.wifi.password = Secret("caf\xC3\xA9 1234");
  EXPECT_EQ(firstUnencodableNetworkText("USSW", settings),
            "The Password contains a character that code page CP949 cannot hold");
  settings.wifi.ssid = "\xEA\xB0\x80";
  EXPECT_EQ(firstUnencodableNetworkText("USEW", settings),
            "The Password contains a character that code page CP949 cannot hold");
  EXPECT_EQ(firstUnencodableNetworkText("USE", settings), std::nullopt);
}

// A printer in UTF-8 whose SSID holds a byte that is no character: written back unchanged, the
// U+FFFD it reads as would replace the printer's byte and take it off its network.
TEST(NetworkWrite, ATextReadWithUndecodableBytesIsRefusedAndAHangulOneTravelsBack) {
  // ScopedCodePage sets the code page to UTF-8 for the rest of this test.
  ScopedCodePage utf8("UTF-8");
  NetworkSettings settings;
  settings.wifi.password = Secret("12345678");
  settings.wifi.ssid = ansiToUtf8(std::vector<std::uint8_t>{0xFF, 'A'});
  EXPECT_EQ(firstUnencodableNetworkText("USEW", settings),
            "The SSID holds bytes that code page UTF-8 could not read; enter it again");
  settings.wifi.ssid = ansiToUtf8(std::vector<std::uint8_t>{0xEA, 0xB0, 0x80, 'A'});
  EXPECT_EQ(firstUnencodableNetworkText("USEW", settings), std::nullopt);
  // From offset 3 the payload holds the two length bytes and then the texts, so the SSID goes out
  // as its own four bytes, EA B0 80 41.
  const std::vector<std::uint8_t> payload = wifiSettingsWrite(settings).payload;
  EXPECT_EQ(std::vector<std::uint8_t>(payload.begin() + 3, payload.end()),
            concat(hex("04 08 EA B0 80 41"), "12345678"));
}

// CP949 holds every control character, so only this check keeps one off the wire: each text
// field in turn, sent and not sent.
TEST(NetworkWrite, ControlCharactersAreRefusedNamingTheField) {
  // Each entry holds a setter, the label the message names, and a capability code whose write
  // includes the field, so the same control text is checked both sent and not sent.
  struct Field {
    void (*set)(NetworkSettings&, std::string);
    const char* label;
    const char* sentBy;  // a capability code whose WRITE sends it
  };
  const Field fields[] = {
      {[](NetworkSettings& s, std::string t) { s.wifi.ssid = t; }, "SSID", "USSW"},
      {[](NetworkSettings& s, std::string t) { s.wifi.password = Secret(t); }, "Password", "USEW"},
      {[](NetworkSettings& s, std::string t) { s.bluetooth.deviceName = t; }, "Device name",
       "USEB"},
      {[](NetworkSettings& s, std::string t) { s.bluetooth.pinCode = Secret(t); }, "PIN-Code",
       "USSB"}};
  for (const Field& field : fields) {
    // The NUL case needs the explicit length 3, because a string built from a C string would stop
    // at the zero byte. The four characters cover U+0000, a tab, U+001F and U+007F, each named in
    // the message as U+ and four hex digits.
    for (const auto& [control, code] :
         {std::pair{std::string("A\0B", 3), "U+0000"}, std::pair{std::string("\tAB"), "U+0009"},
          std::pair{std::string("AB\x1f"), "U+001F"}, std::pair{std::string("AB\x7f"), "U+007F"}}) {
      NetworkSettings settings;
      field.set(settings, control);
      EXPECT_EQ(firstUnencodableNetworkText(field.sentBy, settings),
                "The " + std::string(field.label) + " contains the control character " + code +
                    ", which a printer text cannot hold");
      // USE sends only the Ethernet interface record, so none of these text fields is checked for
      // it.
      EXPECT_EQ(firstUnencodableNetworkText("USE", settings), std::nullopt) << "not sent";
    }
  }
}

struct NetworkCapabilityCase {
  const char* name;
  const char* code;
  NetworkGroups groups;
  std::optional<FramedRequest> read;
  std::vector<FramedCode> writes;
};

class CapabilityTest : public testing::TestWithParam<NetworkCapabilityCase> {};

// For each code the test checks the groups, the single read request or none, and the codes of the
// writes in send order, all built from default settings.
TEST_P(CapabilityTest, ChoosesGroupsReadAndWrites) {
  const NetworkCapabilityCase& c = GetParam();
  EXPECT_EQ(networkGroupsOf(c.code), c.groups);
  EXPECT_EQ(networkReadRequest(c.code), c.read);
  std::vector<FramedCode> writes;
  for (const FramedRequest& r : networkWriteRequests(c.code, NetworkSettings{})) {
    writes.push_back(r.code);
  }
  EXPECT_EQ(writes, c.writes);
}

const FramedRequest kReadEthernet{FramedCode::ReadInterface, {0x00}};
const FramedRequest kReadWifi{FramedCode::ReadInterface, {0x01}};
const FramedRequest kReadBluetooth{FramedCode::ReadBluetoothSettings, {}};

// USEW writes the Ethernet interface record, then the Wi-Fi one, then the Wi-Fi settings. USSW
// reads the Wi-Fi interface and USSB reads the Bluetooth settings. USS, an empty code and a
// lower-case one get no groups, no read and no writes.
INSTANTIATE_TEST_SUITE_P(
    Codes, CapabilityTest,
    testing::Values(
        NetworkCapabilityCase{
            "Use", "USE", {true, false, false}, kReadEthernet, {FramedCode::WriteInterface}},
        NetworkCapabilityCase{"Usew",
                              "USEW",
                              {true, true, false},
                              kReadEthernet,
                              {FramedCode::WriteInterface, FramedCode::WriteInterface,
                               FramedCode::WriteWifiSettings}},
        NetworkCapabilityCase{"Useb",
                              "USEB",
                              {true, false, true},
                              kReadEthernet,
                              {FramedCode::WriteInterface, FramedCode::WriteBluetoothSettings}},
        NetworkCapabilityCase{"Ussw",
                              "USSW",
                              {false, true, false},
                              kReadWifi,
                              {FramedCode::WriteInterface, FramedCode::WriteWifiSettings}},
        NetworkCapabilityCase{"Ussb",
                              "USSB",
                              {false, false, true},
                              kReadBluetooth,
                              {FramedCode::WriteBluetoothSettings}},
        NetworkCapabilityCase{"Uss", "USS", {}, std::nullopt, {}},
        NetworkCapabilityCase{"Empty", "", {}, std::nullopt, {}},
        NetworkCapabilityCase{"CaseMatters", "usew", {}, std::nullopt, {}}),
    [](const auto& info) { return info.param.name; });

// Requests 0 and 1 are the Ethernet and Wi-Fi interface records, and their bytes 13 and 14 hold
// the port, 9100 in the two byte orders. Byte 15 of the Ethernet record is 01 for the default
// dynamic mode.
TEST(NetworkWrite, UsewSendsEthernetPortHighByteFirstAndWifiPortLowByteFirst) {
  const auto requests = networkWriteRequests("USEW", NetworkSettings{});
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].payload[13], 0x23);
  EXPECT_EQ(requests[0].payload[14], 0x8C);
  EXPECT_EQ(requests[0].payload[15], 0x01);  // 'Dynamic IP'
  EXPECT_EQ(requests[1].payload[13], 0x8C);
  EXPECT_EQ(requests[1].payload[14], 0x23);
}

struct LengthCase {
  const char* name;
  std::function<void(NetworkSettings&)> change;
  std::optional<std::string_view> firstAtWrite;
  std::vector<std::string_view> onDeviceNameChange;
};

class NetworkLengthCheckTest : public testing::TestWithParam<LengthCase> {};

// firstNetworkLengthFailure stops at the first failing text, checked in the order SSID, Password,
// Device name, PIN. deviceNameCheckFailures lists every failure in the order Device name, PIN,
// SSID, Password.
TEST_P(NetworkLengthCheckTest, WriteStopsAtTheFirstAndThePageRaisesAll) {
  NetworkSettings settings;
  GetParam().change(settings);
  EXPECT_EQ(firstNetworkLengthFailure(settings), GetParam().firstAtWrite);
  EXPECT_EQ(deviceNameCheckFailures(settings), GetParam().onDeviceNameChange);
}

constexpr std::string_view kSsidMessage = "Please check the number of characters in the SSID";
constexpr std::string_view kPasswordMessage =
    "Please check the number of characters in the Password";
constexpr std::string_view kNameMessage =
    "Please check the number of characters in the Device name";
constexpr std::string_view kPinMessage = "Please check the number of characters in the PIN code";

// These cases pin the limits: SSID 1 to 32 characters, Password 8 to 63 and Device name 1 to 20,
// while a PIN passes at 4 and 8 and fails at 3 and 9. Length counts characters, not bytes. Twenty
// Hangul syllables, 60 bytes, pass, while "n" and ten emoji count 1 + 10 × 2 = 21 and fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, NetworkLengthCheckTest,
    testing::Values(
        LengthCase{"StartValuesPass", [](NetworkSettings&) {}, std::nullopt, {}},
        LengthCase{"BoundsPass",
                   [](NetworkSettings& s) {
                     s.wifi.ssid = std::string(32, 's');
                     s.wifi.password = Secret(std::string(63, 'p'));
                     s.bluetooth.deviceName = std::string(20, 'n');
                     s.bluetooth.pinCode = Secret("1234");
                   },
                   std::nullopt,
                   {}},
        LengthCase{"LowerBoundsPass",
                   [](NetworkSettings& s) {
                     s.wifi.ssid = "s";
                     s.wifi.password = Secret(std::string(8, 'p'));
                     s.bluetooth.deviceName = "n";
                     s.bluetooth.pinCode = Secret("12345678");
                   },
                   std::nullopt,
                   {}},
        LengthCase{"HangulCountsCharactersNotBytes",
                   [](NetworkSettings& s) {
                     std::string name;
                     for (int i = 0; i < 20; ++i) name += "\xEA\xB0\x80";
                     s.bluetooth.deviceName = name;
                   },
                   std::nullopt,
                   {}},
        LengthCase{"AnEmojiCountsTwo",
                   [](NetworkSettings& s) {
                     std::string name = "n";
                     for (int i = 0; i < 10; ++i) name += "\xF0\x9F\x98\x80";
                     s.bluetooth.deviceName = name;
                   },
                   kNameMessage,
                   {kNameMessage}},
        LengthCase{"SsidTooLong",
                   [](NetworkSettings& s) { s.wifi.ssid = std::string(33, 's'); },
                   kSsidMessage,
                   {kSsidMessage}},
        LengthCase{"PasswordTooShort",
                   [](NetworkSettings& s) { s.wifi.password = Secret("1234567"); },
                   kPasswordMessage,
                   {kPasswordMessage}},
        LengthCase{"PasswordTooLong",
                   [](NetworkSettings& s) { s.wifi.password = Secret(std::string(64, 'p')); },
                   kPasswordMessage,
                   {kPasswordMessage}},
        LengthCase{"DeviceNameEmpty",
                   [](NetworkSettings& s) { s.bluetooth.deviceName = ""; },
                   kNameMessage,
                   {kNameMessage}},
        LengthCase{"DeviceNameTooLong",
                   [](NetworkSettings& s) { s.bluetooth.deviceName = std::string(21, 'n'); },
                   kNameMessage,
                   {kNameMessage}},
        LengthCase{"PinTooLong",
                   [](NetworkSettings& s) { s.bluetooth.pinCode = Secret("123456789"); },
                   kPinMessage,
                   {kPinMessage}},
        LengthCase{"AllFailInTheirTwoOrders",
                   [](NetworkSettings& s) {
                     s.wifi.ssid = "";
                     s.wifi.password = Secret("short");
                     s.bluetooth.deviceName = "";
                     s.bluetooth.pinCode = Secret("123");
                   },
                   kSsidMessage,
                   {kNameMessage, kPinMessage, kSsidMessage, kPasswordMessage}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace z3mq
