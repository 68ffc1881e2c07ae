/*
 * Turns the payloads of the network read answers into NetworkSettings. Each apply function reads
 * fixed offsets through a PayloadReader and writes into the caller's settings only the fields its
 * answer carries, leaving the rest as they were. Hardware addresses become hex text.
 */
#include "framed/codec/network_decode.h"

#include "framed/codec/payload_bytes.h"
#include "framed/codec/wire_codes.h"

namespace z3mq {
namespace {

constexpr std::size_t kAddressSize = 6;

}  // namespace

// Each of the first six bytes becomes two uppercase hex digits, high nibble first, and the pairs
// are joined by '-': bytes 00 1A 2B 3C 4D 5E give "00-1A-2B-3C-4D-5E".
std::string hardwareAddressText(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const PayloadReader reader(bytes);
  std::string text;
  for (std::size_t i = 0; i < kAddressSize; ++i) {
    if (i > 0) text += '-';
    text += kHex[reader.u8(i) >> 4];
    text += kHex[reader.u8(i) & 0x0F];
  }
  return text;
}

NetworkInterface applyInterfaceAnswer(std::span<const std::uint8_t> payload,
                                      NetworkSettings& settings) {
  const PayloadReader answer(payload);
  const auto which = answer.u8(0) == 0 ? NetworkInterface::Ethernet : NetworkInterface::Wifi;
  IpInterfaceSettings& ip =
      which == NetworkInterface::Ethernet ? settings.ethernet : settings.wifi.ip;
  ip.address = answer.be32(1);
  ip.gateway = answer.be32(5);
  ip.subnetMask = answer.be32(9);
  // A byte 15 of 0 means Static IP. Any other value means Dynamic IP (index 0). Bytes 13 and 14
  // are not read.
  ip.dhcpMode = answer.u8(15) == 0 ? kStaticIp : 0;
  ip.macAddress = hardwareAddressText(answer.bytes(16, kAddressSize));
  return which;
}

void applyWifiSettingsAnswer(std::span<const std::uint8_t> payload, NetworkSettings& settings) {
  const PayloadReader answer(payload);
  WifiSettings& wifi = settings.wifi;
  wifi.mode = indexOfCode(kWifiModeCodes, answer.u8(0));
  wifi.securityProtocol = indexOfCode(kSecurityProtocolCodes, answer.u8(1));
  wifi.encryption = indexOfCode(kEncryptionCodes, answer.u8(2));
  const std::size_t ssidLength = answer.u8(3);
  // The two lengths sit in bytes 3 and 4, and both texts follow from byte 5, with the password
  // right after the SSID: an SSID length of 4 puts the password at byte 9.
  wifi.ssid = answer.text(5, ssidLength);
  wifi.password = Secret(answer.text(5 + ssidLength, answer.u8(4)));
}

void applyBluetoothSettingsAnswer(std::span<const std::uint8_t> payload,
                                  NetworkSettings& settings) {
  const PayloadReader answer(payload);
  const std::size_t nameLength = answer.u8(0);
  // Same shape as the Wi-Fi answer: the lengths are in bytes 0 and 1, the name starts at byte 2
  // and the PIN code follows it.
  settings.bluetooth.deviceName = answer.text(2, nameLength);
  settings.bluetooth.pinCode = Secret(answer.text(2 + nameLength, answer.u8(1)));
}

void applyBluetoothAddressAnswer(std::span<const std::uint8_t> payload, NetworkSettings& settings) {
  settings.bluetooth.address = hardwareAddressText(payload);
}

}  // namespace z3mq
