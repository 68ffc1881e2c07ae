/*
 * Turns the bytes sent to and received from a printer into one-line text for transcripts and
 * errors. describeSent tries, in order: the ASCII test line, a framed request shown by code name
 * with its payload in hex, a legacy packet starting 01 02 matched against the known requests, and
 * finally "raw data". describeReceived branches on the message's kind to the framed, legacy or
 * auxiliary-report describer, each decoding a few key fields through the codec helpers. hexBytes
 * is the shared byte formatter and masks every byte that falls inside a SecretSpan, which keeps
 * sent passwords and PINs out of the text.
 */
#include "cli/message_description.h"

#include <algorithm>
#include <cstdio>

#include "codec/text.h"
#include "framed/codec/frame.h"
#include "framed/codec/identity.h"
#include "framed/codec/network_decode.h"
#include "legacy/codec/information.h"
#include "legacy/codec/packet.h"
#include "legacy/codec/requests.h"
#include "legacy/codec/response.h"
#include "link/aux_report.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

// Comparing both ranges also compares their lengths, so a mere prefix of a known request does not
// match.
bool same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

// The code's number is shown as four hex digits, so code 0x0102 reads "NAME (0102)".
std::string framedName(FramedCode code) {
  char number[8];
  std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(code));
  return std::string(framedCodeName(code)) + " (" + number + ")";
}

// An empty payload adds nothing, which avoids a trailing ", payload ".
std::string payloadSuffix(std::span<const std::uint8_t> payload,
                          const std::vector<SecretSpan>& secrets = {}) {
  return payload.empty() ? std::string() : ", payload " + hexBytes(payload, secrets);
}

// The secrets of a frame, counted from its payload's first byte.
std::vector<SecretSpan> payloadSecrets(std::span<const std::uint8_t> frame) {
  // sentSecretSpans counts offsets from the frame's first byte. Subtracting the header size maps
  // them to payload indexes: a span at kFrameHeaderSize + 3 becomes 3, the payload's fourth byte.
  std::vector<SecretSpan> secrets = sentSecretSpans(frame);
  for (SecretSpan& secret : secrets) secret.at -= kFrameHeaderSize;
  return secrets;
}

bool insideSecret(std::size_t at, const std::vector<SecretSpan>& secrets) {
  return std::any_of(secrets.begin(), secrets.end(), [at](const SecretSpan& secret) {
    // Each span is half-open, so a span at 3 of size 2 covers bytes 3 and 4 only.
    return at >= secret.at && at < secret.at + secret.size;
  });
}

std::string describeSentLegacy(std::span<const std::uint8_t> bytes) {
  if (same(bytes, informationRequest().bytes)) return "information request";
  if (same(bytes, menuReadRequest().bytes)) return "menu read request";
  if (same(bytes, settingPageRequest().bytes)) return "setting page request";
  if (same(bytes, resetRequest().bytes)) return "reset request";
  // A menu write carries varying menu bytes, so it is recognised by its command and sub-code bytes
  // rather than by an exact comparison.
  if (legacyByteAt(bytes, kLegacyCommandOffset) == kLegacySetRequestCommand &&
      legacyByteAt(bytes, kLegacySubCodeOffset) == kLegacyMenuSubCode) {
    return "menu write request, menu bytes " + hexBytes(menuBlockOfResponse(bytes));
  }
  return "legacy packet";
}

std::string describeFramedAnswer(const FrameView& frame) {
  const std::string name = framedName(frame.code) + " answer";
  // Identity answers are checked first, then acknowledgements. Only the network answers below are
  // decoded, into a scratch NetworkSettings; any other code falls back to its payload in hex.
  if (findIdentityAnswer(frame.code) != nullptr) {
    return name + ": " + inQuotes(decodeInformationText(frame.payload));
  }
  if (answerIsAcknowledgement(frame.code)) return name + ": acknowledgement";
  NetworkSettings network;
  switch (frame.code) {
    case FramedCode::ReadInterface: {
      // Any interface other than Wi-Fi is shown as Ethernet, and a dhcpMode of 0 is shown as
      // Dynamic IP, any other value as Static IP.
      const bool wifi = applyInterfaceAnswer(frame.payload, network) == NetworkInterface::Wifi;
      const IpInterfaceSettings& ip = wifi ? network.wifi.ip : network.ethernet;
      return name + ": " + (wifi ? "Wi-Fi" : "Ethernet") + ", " +
             (ip.dhcpMode == 0 ? "Dynamic IP" : "Static IP") + ", IP " + addressText(ip.address) +
             ", MAC " + ip.macAddress;
    }
    case FramedCode::ReadWifiSettings:
      applyWifiSettingsAnswer(frame.payload, network);
      return name + ": SSID " + inQuotes(network.wifi.ssid);
    case FramedCode::ReadBluetoothSettings:
      applyBluetoothSettingsAnswer(frame.payload, network);
      return name + ": device name " + inQuotes(network.bluetooth.deviceName);
    case FramedCode::ReadBluetoothAddress:
      return name + ": " + hardwareAddressText(frame.payload);
    default:
      return name + payloadSuffix(frame.payload);
  }
}

std::string describeLegacyAnswer(std::span<const std::uint8_t> bytes) {
  switch (classifyLegacyResponse(bytes)) {
    case LegacyResponseKind::Information: {
      const PrinterInformation info = readInformationResponse(bytes);
      return "information response: model " + inQuotes(info.modelName) + ", firmware " +
             inQuotes(info.firmwareVersion) + ", serial " + inQuotes(info.serialNumber);
    }
    case LegacyResponseKind::MenuSwitch:
      return "menu switch response, menu bytes " + hexBytes(menuBlockOfResponse(bytes));
    case LegacyResponseKind::ModuleNotReady:
      return "module not ready (NAK)";
    case LegacyResponseKind::ModuleInformation:
      return "module information response";
    case LegacyResponseKind::EthernetInformation:
      return "Ethernet information response";
    case LegacyResponseKind::WriteAcknowledged:
      return "set response: write acknowledged";
    case LegacyResponseKind::WriteRefused:
      return "set response: write refused";
    case LegacyResponseKind::Presence:
      return "presence response";
    // Ignored, like any kind the switch does not name, ends in the generic line below.
    case LegacyResponseKind::Ignored:
      break;
  }
  return "legacy packet, not acted on";
}

std::string describeAuxReport(std::span<const std::uint8_t> bytes) {
  std::string text = "auxiliary report:";
  for (std::string line : auxReportLogLines(bytes)) {
    // The log lines end in newlines, which are dropped so that all of them join into one line.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    text += " " + line;
  }
  return text;
}

}  // namespace

std::string hexBytes(std::span<const std::uint8_t> bytes, const std::vector<SecretSpan>& secrets) {
  std::string text;
  // At most three characters per byte: two digits and a separator.
  text.reserve(bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!text.empty()) text += ' ';
    // A masked byte still takes its own slot, so positions stay aligned. Bytes 1B 45 02 with a
    // secret at 1 of size 1 give "1B ** 02".
    if (insideSecret(i, secrets)) {
      text += "**";
      continue;
    }
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    text += digits;
  }
  return text;
}

std::string describeSent(std::span<const std::uint8_t> bytes) {
  // The test line is checked before frame parsing so that it is named as such and never read as a
  // frame.
  if (same(bytes, asciiTestLine())) return "ASCII test line";
  if (const auto frame = readFrame(bytes)) {
    return framedName(frame->code) + payloadSuffix(frame->payload, payloadSecrets(bytes));
  }
  if (bytes.size() >= 2 && bytes[0] == 0x01 && bytes[1] == 0x02) return describeSentLegacy(bytes);
  return "raw data";
}

std::string describeReceived(const Message& message) {
  switch (message.kind) {
    case MessageKind::Framed: {
      const auto frame = readFrame(message.bytes);
      // A framed message whose frame cannot be read is named only by its kind.
      return frame ? describeFramedAnswer(*frame) : "framed answer";
    }
    case MessageKind::Legacy:
      return describeLegacyAnswer(message.bytes);
    case MessageKind::AuxReport:
      return describeAuxReport(message.bytes);
  }
  // Reached only for a kind value the switch does not name.
  return "message";
}

}  // namespace z3mq
