/*
 * Tests the simulator's answer builders against the legacy response code. Each builder's packet
 * must be classified as the expected response kind. Where a matching reader exists, the packet
 * must also read back equal to the values it was built from. Printer information and module
 * information run as parameterised tables, and each case is named by its `name` field. The set
 * response and the auxiliary report are also checked against exact byte sequences.
 */
#include "sim/z3m_answers.h"

#include <gtest/gtest.h>

#include "legacy/codec/response.h"
#include "sim/aux_report_encoder.h"

namespace z3mq {
namespace {

// One row of the information table; `name` becomes the GoogleTest case name through the lambda at
// the end of the instantiation.
struct InformationCase {
  const char* name;
  PrinterInformation info;
};

class InformationResponses : public testing::TestWithParam<InformationCase> {};

TEST_P(InformationResponses, ReadBackAsSent) {
  // The same packet goes to both the classifier and the reader, so a packet that classifies
  // correctly but loses a field still fails.
  const auto packet = informationResponse(GetParam().info, "hidden");
  EXPECT_EQ(classifyLegacyResponse(packet), LegacyResponseKind::Information);
  EXPECT_EQ(readInformationResponse(packet), GetParam().info);
}

// The third case leaves the date, serial and last text field empty and has no font versions at
// all. It must still classify as Information and compare equal after reading.
INSTANTIATE_TEST_SUITE_P(
    Identities, InformationResponses,
    testing::Values(InformationCase{"BothFonts",
                                    {"Z3M-P", "V1.02", "2024-03-01", "SN77", "P1",
                                     FontVersions{"FONT1.000", "KS5601.00"}}},
                    InformationCase{"DoubleByteFontNotInstalled",
                                    {"Z3M-P", "V1.02", "2024-03-01", "SN77", "P1",
                                     FontVersions{"FONT1.000", std::nullopt}}},
                    InformationCase{"OlderFirmwareEndsAfterPartition",
                                    {"Z3M", "V0.9", "", "", "", std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

// A model name of 21 characters makes the classifier answer ModuleNotReady instead of Information,
// so this pins the boundary the classifier draws on that field's length.
TEST(InformationResponse, ModelNameOf21BytesReadsAsModuleNotReady) {
  PrinterInformation info;
  info.modelName = std::string(21, 'M');
  EXPECT_EQ(classifyLegacyResponse(informationResponse(info, "")),
            LegacyResponseKind::ModuleNotReady);
}

// The block has nine bytes, and bytes 7 to 15 are nine positions, leaving seven bytes before the
// block and two after it in the 18-byte packet.
TEST(MenuSwitchResponse, CarriesTheBlockInBytes7To15) {
  const MenuBlock block{0x3C, 0x38, 0xD3, 0xFF, 0x03, 0x04, 0xFF, 0xFF, 0x01};
  const auto packet = menuSwitchResponse(block);
  EXPECT_EQ(packet.size(), 18u);
  EXPECT_EQ(classifyLegacyResponse(packet), LegacyResponseKind::MenuSwitch);
  EXPECT_EQ(menuBlockOfResponse(packet), block);
}

// Only the acknowledging packet is pinned byte for byte. The refusing and presence packets are
// checked only by how they classify.
TEST(SetResponse, AcknowledgesOrRefuses) {
  EXPECT_EQ(setResponse(true),
            (std::vector<std::uint8_t>{0x01, 0x02, 0x02, 0x00, 0x73, 0xFF, 0x06, 0x03, 0x04}));
  EXPECT_EQ(classifyLegacyResponse(setResponse(true)), LegacyResponseKind::WriteAcknowledged);
  EXPECT_EQ(classifyLegacyResponse(setResponse(false)), LegacyResponseKind::WriteRefused);
  EXPECT_EQ(classifyLegacyResponse(presenceResponse()), LegacyResponseKind::Presence);
}

struct ModuleCase {
  const char* name;
  ModuleInformation module;
};

class ModuleResponses : public testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleResponses, ReadBackAsSent) {
  const auto packet = moduleInformationResponse(GetParam().module);
  EXPECT_EQ(classifyLegacyResponse(packet), LegacyResponseKind::ModuleInformation);
  EXPECT_EQ(readModuleInformationResponse(packet), GetParam().module);
}

// Builds Wi-Fi settings that share every field. Station mode adds both DNS servers and the RSSI
// text, and access-point mode sets the authentication value. With neither flag these stay empty,
// which is what the unknown-mode case uses. The positional initialiser follows the declaration
// order of WifiModuleSettings.
WifiModuleSettings wifi(bool station, bool accessPoint) {
  WifiModuleSettings w{
      "SSID",       Secret("password1"), 1,    0xC0A80001,   0xC0A800FE, 0xFFFFFF00,  std::nullopt,
      std::nullopt, "00-11-22-33-44-AA", "11", std::nullopt, "18",       std::nullopt};
  if (station) {
    w.dnsServer1 = 0x08080808;
    w.dnsServer2 = 0x01010101;
    w.rssi = "-55";
  }
  if (accessPoint) w.authentication = 3;
  return w;
}

const BluetoothModuleSettings kBluetooth{"BT printer", Secret("0000"), "A1-B2-C3-D4-E5-F6", "SSP",
                                         "-60"};

// The mode numbers 0 to 3 pair Wi-Fi or Bluetooth settings with the matching mode. Mode 4 carries
// plain Wi-Fi settings, and because the case must read back equal, the reader has to return them
// unchanged for a mode it has no name for.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModuleResponses,
    testing::Values(ModuleCase{"SoftAccessPoint", {"ESP 1.0", 0, wifi(false, true)}},
                    ModuleCase{"Station", {"ESP 1.0", 1, wifi(true, false)}},
                    ModuleCase{"BluetoothClassic", {"BT 2.0", 2, kBluetooth}},
                    ModuleCase{"BluetoothClassicBle", {"BT 2.0", 3, kBluetooth}},
                    ModuleCase{"UnknownModeReadsAsPlainWifi", {"ESP 1.0", 4, wifi(false, false)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EthernetResponse, ReadsBackAsSent) {
  const EthernetInformation ethernet{0x0A000002, 0x0A000001, 0xFF000000, "9100", "001A2B3C4D5E"};
  const auto packet = ethernetInformationResponse(ethernet);
  EXPECT_EQ(classifyLegacyResponse(packet), LegacyResponseKind::EthernetInformation);
  EXPECT_EQ(packet[8], 8);  // "10.0.0.2"
  EXPECT_EQ(readEthernetInformationResponse(packet), ethernet);
}

// The encoder's output is pinned exactly, then parsed back. ASSERT_TRUE stops the test before the
// optional is dereferenced if parsing fails.
TEST(AuxReportEncoder, ReadsBackAsSent) {
  const AuxReport report{"12", "34", "A", "E1"};
  const auto bytes = encodeAuxReport(report);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x37, 0x59, 0x31, 0x32, 0x1F, 0x33, 0x34, 0x1F, 0x31,
                                              0x1F, 0x41, 0x45, 0x31, 0x00}));
  const auto parsed = parseAuxReport(bytes);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->hSize, report.hSize);
  EXPECT_EQ(parsed->vSize, report.vSize);
  EXPECT_EQ(parsed->otherInfo, report.otherInfo);
  EXPECT_EQ(parsed->errorInfo, report.errorInfo);
}

}  // namespace
}  // namespace z3mq
