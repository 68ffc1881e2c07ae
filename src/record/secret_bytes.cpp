/*
 * Finds, masks and restores the secret texts in one message. secretSpans locates them by message
 * kind: in framed Wi-Fi and Bluetooth settings frames from the length bytes in the payload, and in
 * legacy module-information responses by walking the items; aux reports have none. maskSecretBytes
 * replaces each span with as many '*', and replaceSecretBytes puts given texts in, recomputing a
 * framed checksum only when the old one held. secretTexts copies the texts out so that replay can
 * later put them back.
 */
#include "record/secret_bytes.h"

#include <algorithm>
#include <string_view>

#include "framed/codec/frame.h"
#include "framed/codec/framed_code.h"
#include "framed/codec/payload_bytes.h"
#include "legacy/codec/item_reader.h"
#include "legacy/codec/response.h"

namespace z3mq {
namespace {

// The span is cut at the first zero byte and at the message's end, so a length field that claims
// too much cannot reach past it. With at 10, length 8 and a zero at byte 13, it gives {10, 3}; a
// start past the end gives a default SecretSpan.
SecretSpan textAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  if (at >= bytes.size()) return {};
  const auto field = bytes.subspan(at, std::min(length, bytes.size() - at));
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return {at, static_cast<std::size_t>(end - field.begin())};
}

std::vector<SecretSpan> framedSecrets(std::span<const std::uint8_t> message) {
  const std::optional<FrameView> frame = readFrame(message);
  if (!frame) return {};
  const PayloadReader payload(frame->payload);
  const std::size_t start = kFrameHeaderSize;
  // Trimming to header plus payload keeps a secret span off any bytes after the payload.
  message = message.first(start + frame->payload.size());
  // The settings answers and the write requests share their records.
  switch (frame->code) {
    case FramedCode::ReadWifiSettings:  // mode, protocol, encryption, SSID and password lengths
    case FramedCode::WriteWifiSettings:
      // Five one-byte fields lead the payload, with the SSID length at index 3 and the password
      // length at 4, and the SSID comes before the password. With an SSID length of 6 and a
      // password length of 8, the password is the 8 bytes at start + 11.
      return {textAt(message, start + 5 + payload.u8(3), payload.u8(4))};
    case FramedCode::ReadBluetoothSettings:  // name and PIN code lengths
    case FramedCode::WriteBluetoothSettings:
      // The name length is at index 0 and the PIN length at 1, and the PIN follows the name.
      return {textAt(message, start + 2 + payload.u8(0), payload.u8(1))};
    default:
      return {};
  }
}

std::vector<SecretSpan> legacySecrets(std::span<const std::uint8_t> message) {
  if (classifyLegacyResponse(message) != LegacyResponseKind::ModuleInformation) return {};
  LegacyItemReader items(message);
  // Offsets come from pointer differences, so this relies on rawText returning views into message
  // itself; an empty text gives a default span.
  const auto spanOf = [&](std::string_view text) {
    return text.empty()
               ? SecretSpan{}
               : SecretSpan{
                     static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(text.data()) -
                                              message.data()),
                     text.size()};
  };
  items.rawText();  // module firmware
  items.byte();
  // The same items come first in every mode: the SSID and password, or the device name and PIN.
  items.byte();
  // This reads past the SSID or the device name, so the next text read is the password or PIN.
  items.rawText();
  return {spanOf(items.rawText())};
}

}  // namespace

std::vector<SecretSpan> secretSpans(MessageKind kind, std::span<const std::uint8_t> message) {
  switch (kind) {
    case MessageKind::Framed:
      return framedSecrets(message);
    case MessageKind::Legacy:
      return legacySecrets(message);
    case MessageKind::AuxReport:
      break;
  }
  return {};
}

std::vector<SecretSpan> sentSecretSpans(std::span<const std::uint8_t> bytes) {
  // The host's legacy requests never carry a secret: the Z3M's module is only ever read.
  return framedSecrets(bytes);
}

SecretTexts secretTexts(MessageKind kind, std::span<const std::uint8_t> message) {
  SecretTexts texts;
  for (const SecretSpan& secret : secretSpans(kind, message)) {
    const auto text = message.subspan(secret.at, secret.size);
    texts.emplace_back(text.begin(), text.end());
  }
  return texts;
}

bool replaceSecretBytes(MessageKind kind, std::span<std::uint8_t> message,
                        const SecretTexts& texts) {
  const std::vector<SecretSpan> secrets = secretSpans(kind, message);
  // A count or a length that differs gives false before anything is written, so the message keeps
  // its length and every other byte; a message with no secrets also gives false.
  if (secrets.empty() || secrets.size() != texts.size()) return false;  // also: too short
  for (std::size_t i = 0; i < secrets.size(); ++i) {
    if (secrets[i].size != texts[i].size()) return false;
  }
  // This is checked before any byte changes, so a checksum that did not hold is left as it came.
  const bool checksumHeld =
      kind == MessageKind::Framed && carriedChecksum(message) == frameChecksum(message);
  bool changed = false;
  for (std::size_t i = 0; i < secrets.size(); ++i) {
    const auto place = message.subspan(secrets[i].at, secrets[i].size);
    changed = changed || !std::equal(place.begin(), place.end(), texts[i].begin());
    std::copy(texts[i].begin(), texts[i].end(), place.begin());
  }
  // The new checksum is stored low byte first.
  if (changed && checksumHeld) {
    const std::uint16_t crc = frameChecksum(message);
    message[kFrameChecksumOffset] = static_cast<std::uint8_t>(crc);
    message[kFrameChecksumOffset + 1] = static_cast<std::uint8_t>(crc >> 8);
  }
  return changed;
}

bool maskSecretBytes(MessageKind kind, std::span<std::uint8_t> message) {
  SecretTexts masks;
  for (const SecretSpan& secret : secretSpans(kind, message)) {
    // Each mask has its secret's own length, so replaceSecretBytes accepts it. The result is false
    // when there is no secret or every secret is already all '*'.
    masks.emplace_back(secret.size, std::uint8_t{'*'});
  }
  return replaceSecretBytes(kind, message, masks);
}

}  // namespace z3mq
