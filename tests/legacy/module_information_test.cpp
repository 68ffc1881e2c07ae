/*
 * Checks readModuleInformationResponse against packets built with ResponseBody. Each case chains
 * the items a module sends for one wireless mode and pairs the packet with the ModuleInformation
 * expected from it. Wi-Fi modes 0, 1 and 4 share a head of items and differ in their tail, modes 2
 * and 3 carry Bluetooth items, and a cut-off packet shows what missing items read as. The test
 * compares firmware and mode, then either each Wi-Fi field or the Bluetooth settings as a whole.
 */
#include "legacy/codec/module_information.h"

#include <gtest/gtest.h>

#include <vector>

#include "legacy/response_body.h"

namespace z3mq {
namespace {

// Fills the packet positions whose bytes no expected field reflects.
constexpr std::uint8_t kNotInterpreted = 0x5A;

struct ModuleCase {
  const char* name;
  std::vector<std::uint8_t> packet;
  ModuleInformation expected;
};

class ModuleInformationTest : public testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleInformationTest, ReadsTheItemsOfItsWirelessMode) {
  const ModuleInformation info = readModuleInformationResponse(GetParam().packet);
  const ModuleInformation& expected = GetParam().expected;
  EXPECT_EQ(info.firmwareVersion, expected.firmwareVersion);
  EXPECT_EQ(info.wirelessMode, expected.wirelessMode);
  // ASSERT ends the test on a variant mismatch, so the std::get calls below cannot throw
  // std::bad_variant_access.
  ASSERT_EQ(info.settings.index(), expected.settings.index());
  if (const auto* wifi = std::get_if<WifiModuleSettings>(&expected.settings)) {
    const auto& got = std::get<WifiModuleSettings>(info.settings);
    EXPECT_EQ(got.ssid, wifi->ssid);
    // The password is a Secret, so it is compared through reveal().
    EXPECT_EQ(got.password.reveal(), wifi->password.reveal());
    EXPECT_EQ(got.dhcpMode, wifi->dhcpMode);
    EXPECT_EQ(got.ipAddress, wifi->ipAddress);
    EXPECT_EQ(got.gateway, wifi->gateway);
    EXPECT_EQ(got.subnetMask, wifi->subnetMask);
    EXPECT_EQ(got.dnsServer1, wifi->dnsServer1);
    EXPECT_EQ(got.dnsServer2, wifi->dnsServer2);
    EXPECT_EQ(got.macAddress, wifi->macAddress);
    EXPECT_EQ(got.channel, wifi->channel);
    EXPECT_EQ(got.authentication, wifi->authentication);
    EXPECT_EQ(got.transmitPower, wifi->transmitPower);
    EXPECT_EQ(got.rssi, wifi->rssi);
  } else {
    EXPECT_TRUE(std::get<BluetoothModuleSettings>(info.settings) ==
                std::get<BluetoothModuleSettings>(expected.settings));
  }
}

// The items every Wi-Fi mode sends up to the subnet mask.
ResponseBody wifiHead(std::uint8_t mode) {
  // The order is: firmware text, a filler byte, the mode byte, SSID, password, a filler byte, the
  // DHCP mode byte, then IP, gateway and subnet as dotted texts. It returns the builder so each
  // mode can append its own tail.
  return ResponseBody(0x01)
      .text("ESP-2.1")
      .byte(kNotInterpreted)
      .byte(mode)
      .text("Shop")
      .text("secret12")
      .byte(kNotInterpreted)
      .byte(1)
      .text("192.168.0.50")
      .text("192.168.0.1")
      .text("255.255.255.0");
}

WifiModuleSettings wifiHeadShown() {
  WifiModuleSettings wifi;
  wifi.ssid = "Shop";
  wifi.password = Secret("secret12");
  wifi.dhcpMode = 1;
  wifi.ipAddress = 0xC0A80032;
  wifi.gateway = 0xC0A80001;
  wifi.subnetMask = 0xFFFFFF00;
  // The twelve hex digits sent as "240AC40011AA" read back split into dash-separated pairs.
  wifi.macAddress = "24-0A-C4-00-11-AA";
  return wifi;
}

// Mode 0 adds channel, authentication and transmit power; DNS servers and RSSI keep their
// defaults.
ModuleInformation softAccessPoint() {
  WifiModuleSettings wifi = wifiHeadShown();
  wifi.channel = "6";
  wifi.authentication = 3;
  wifi.transmitPower = "20";
  return {"ESP-2.1", 0, wifi};
}

// Mode 1 adds both DNS servers and RSSI but no authentication.
ModuleInformation station() {
  WifiModuleSettings wifi = wifiHeadShown();
  wifi.dnsServer1 = 0x08080808;
  wifi.dnsServer2 = 0x01010101;
  wifi.channel = "11";
  wifi.transmitPower = "18";
  wifi.rssi = "-61";
  return {"ESP-2.1", 1, wifi};
}

// Mode 4 gets only the MAC, channel and transmit power after the common head.
ModuleInformation unknownWifiMode() {
  WifiModuleSettings wifi = wifiHeadShown();
  wifi.channel = "1";
  wifi.transmitPower = "15";
  return {"ESP-2.1", 4, wifi};
}

ModuleInformation stationCutAfterSsid() {
  WifiModuleSettings wifi;
  wifi.ssid = "S";
  wifi.password = Secret("\x04");
  wifi.dnsServer1 = 0;
  wifi.dnsServer2 = 0;
  wifi.macAddress = "-----";  // the address form of an empty text
  wifi.rssi = "";
  return {"F", 1, wifi};
}

// Expected for both Bluetooth modes; the settings are compared with ==.
ModuleInformation bluetooth(std::uint8_t mode) {
  return {"BT-3.0", mode,
          BluetoothModuleSettings{"Z3M-BT", Secret("0000"), "00-11-22-AA-BB-CC", "SSP", "-45"}};
}

// Sends name, PIN, the address as twelve hex digits, authentication and RSSI. The address reads
// back as "00-11-22-AA-BB-CC".
std::vector<std::uint8_t> bluetoothPacket(std::uint8_t mode) {
  return ResponseBody(0x01)
      .text("BT-3.0")
      .byte(kNotInterpreted)
      .byte(mode)
      .text("Z3M-BT")
      .text("0000")
      .text("001122AABBCC")
      .text("SSP")
      .text("-45")
      .packet();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModuleInformationTest,
    testing::Values(ModuleCase{"SoftAccessPointHasAuthentication",
                               wifiHead(0)
                                   .text("240AC40011AA")
                                   .text("6")
                                   .byte(kNotInterpreted)
                                   .byte(3)
                                   .text("20")
                                   .packet(),
                               softAccessPoint()},
                    ModuleCase{"StationHasDnsAndRssi",
                               wifiHead(1)
                                   .text("8.8.8.8")
                                   .text("1.1.1.1")
                                   .text("240AC40011AA")
                                   .text("11")
                                   .text("18")
                                   .text("-61")
                                   .packet(),
                               station()},
                    ModuleCase{"ModeFourHasOnlyCommonWifiItems",
                               wifiHead(4).text("240AC40011AA").text("1").text("15").packet(),
                               unknownWifiMode()},
                    ModuleCase{"BluetoothClassic", bluetoothPacket(2), bluetooth(2)},
                    ModuleCase{"BluetoothClassicWithBle", bluetoothPacket(3), bluetooth(3)},
                    // Items a cut-off packet lacks read as empty texts and zero bytes; the trailer
                    // lands in the password.
                    ModuleCase{"StationCutAfterSsid",
                               ResponseBody(0x01).text("F").byte(0).byte(1).text("S").packet(),
                               stationCutAfterSsid()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace z3mq
