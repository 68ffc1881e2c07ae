/*
 * Builds the Z3M-family answer packets the simulator writes. Each response starts an ItemWriter
 * with a sub-code byte and appends items in a fixed order: single bytes, length-prefixed texts
 * converted by printerBytes, addresses as dotted text, and MAC digits. buildLegacyPacket then
 * wraps the body under a response command. The module response picks its layout from the variant
 * held in the settings and, for Wi-Fi, from the wireless-mode byte.
 */
#include "sim/z3m_answers.h"

#include <algorithm>
#include <string>

#include "legacy/codec/packet.h"
#include "sim/printer_text.h"

namespace z3mq {

namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;

// The body of a response, item by item.
class ItemWriter {
 public:
  // The sub-code is the first byte of every body built here.
  explicit ItemWriter(std::uint8_t subCode) : body_{subCode} {}

  ItemWriter& byte(std::uint8_t value) {
    body_.push_back(value);
    return *this;
  }

  // A text item is one length byte followed by the bytes. Longer texts are cut to 255 bytes so the
  // length fits, e.g. 300 bytes go out as 0xFF and the first 255.
  ItemWriter& text(std::string_view utf8) {
    std::vector<std::uint8_t> bytes = printerBytes(utf8);
    bytes.resize(std::min<std::size_t>(bytes.size(), 0xFF));
    body_.push_back(static_cast<std::uint8_t>(bytes.size()));
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
  }

  ItemWriter& dottedAddress(std::uint32_t address) {
    return text(std::to_string(address >> 24) + '.' + std::to_string(address >> 16 & 0xFF) + '.' +
                std::to_string(address >> 8 & 0xFF) + '.' + std::to_string(address & 0xFF));
  }

  // Dashes are dropped, so "00-1A-2B-3C-4D-70" goes out as the 12-character text "001A2B3C4D70".
  ItemWriter& hexAddress(std::string_view shown) {
    std::string digits(shown);
    std::erase(digits, '-');
    return text(digits);
  }

  std::vector<std::uint8_t> packet(std::uint8_t command) const {
    return buildLegacyPacket(command, body_);
  }

 private:
  std::vector<std::uint8_t> body_;
};

void writeWifi(ItemWriter& items, const WifiModuleSettings& wifi, std::uint8_t mode) {
  const bool station = mode == static_cast<std::uint8_t>(WirelessMode::Station);
  const bool accessPoint = mode == static_cast<std::uint8_t>(WirelessMode::SoftAccessPoint);
  items.text(wifi.ssid).text(wifi.password.reveal()).byte(0).byte(wifi.dhcpMode);
  items.dottedAddress(wifi.ipAddress).dottedAddress(wifi.gateway).dottedAddress(wifi.subnetMask);
  if (station) {
    items.dottedAddress(wifi.dnsServer1.value_or(0)).dottedAddress(wifi.dnsServer2.value_or(0));
  }
  items.hexAddress(wifi.macAddress).text(wifi.channel);
  if (accessPoint) items.byte(0).byte(wifi.authentication.value_or(0));
  items.text(wifi.transmitPower);
  if (station) items.text(wifi.rssi.value_or(""));
}

// Bluetooth always has five texts in this order, with nothing that depends on the mode.
void writeBluetooth(ItemWriter& items, const BluetoothModuleSettings& bt) {
  items.text(bt.deviceName).text(bt.pinCode.reveal()).hexAddress(bt.deviceAddress);
  items.text(bt.authentication).text(bt.rssi);
}

}  // namespace

// The hidden item sits between the serial number and the partition. The two font texts are added
// only when font versions exist, and each missing one is written as an empty text.
std::vector<std::uint8_t> informationResponse(const PrinterInformation& info,
                                              std::string_view hiddenItem) {
  ItemWriter items(kLegacyIdentitySubCode);
  items.text(info.modelName).text(info.firmwareVersion).text(info.updateDate);
  items.text(info.serialNumber).text(hiddenItem).text(info.partition);
  if (info.fontVersions) {
    items.text(info.fontVersions->singleByte.value_or(""));
    items.text(info.fontVersions->doubleByte.value_or(""));
  }
  return items.packet(kLegacyInformationResponseCommand);
}

std::vector<std::uint8_t> menuSwitchResponse(const MenuBlock& block) {
  ItemWriter items(kLegacyMenuSubCode);
  // A count byte of the block's size, cut to eight bits, comes before the raw menu bytes.
  items.byte(static_cast<std::uint8_t>(block.size()));
  for (const std::uint8_t menuByte : block) items.byte(menuByte);
  return items.packet(kLegacyInformationResponseCommand);
}

std::vector<std::uint8_t> setResponse(bool accepted) {
  // One byte under the menu sub-code: ACK when accepted, NAK when not.
  return ItemWriter(kLegacyMenuSubCode)
      .byte(accepted ? kAck : kNak)
      .packet(kLegacySetResponseCommand);
}

std::vector<std::uint8_t> presenceResponse() {
  // The body is empty, not even a sub-code.
  return buildLegacyPacket(kLegacyPresenceResponseCommand, {});
}

std::vector<std::uint8_t> moduleInformationResponse(const ModuleInformation& module) {
  ItemWriter items(kLegacyModuleSubCode);
  items.text(module.firmwareVersion).byte(0).byte(module.wirelessMode);
  // Any settings that are not Bluetooth are read as Wi-Fi.
  if (const auto* bt = std::get_if<BluetoothModuleSettings>(&module.settings)) {
    writeBluetooth(items, *bt);
  } else {
    writeWifi(items, std::get<WifiModuleSettings>(module.settings), module.wirelessMode);
  }
  return items.packet(kLegacyInformationResponseCommand);
}

std::vector<std::uint8_t> ethernetInformationResponse(const EthernetInformation& ethernet) {
  ItemWriter items(kLegacyEthernetSubCode);
  items.byte(0).byte(0);
  items.dottedAddress(ethernet.ipAddress).dottedAddress(ethernet.gateway);
  // Unlike the module's MAC, this one is sent as stored, with no dashes removed.
  items.dottedAddress(ethernet.subnetMask).text(ethernet.localPort).text(ethernet.macAddress);
  return items.packet(kLegacyInformationResponseCommand);
}

}  // namespace z3mq
