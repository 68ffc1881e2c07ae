#include "record/redaction.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "framed/codec/frame.h"
#include "framed/codec/framed_code.h"
#include "framed/codec/payload_bytes.h"
#include "legacy/codec/item_reader.h"
#include "legacy/codec/module_information.h"
#include "legacy/codec/response.h"
#include "link/stream_framer.h"

namespace z3mq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A secret inside a message: where it starts and how long it is.
struct Span {
  std::size_t at = 0;
  std::size_t size = 0;
};

// The text a counted field holds, as the program reads it: cut at the message's end and at its
// first zero byte.
Span textAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  if (at >= bytes.size()) return {};
  const auto field = bytes.subspan(at, std::min(length, bytes.size() - at));
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return {at, static_cast<std::size_t>(end - field.begin())};
}

std::vector<Span> framedSecrets(std::span<const std::uint8_t> message) {
  const std::optional<FrameView> frame = readFrame(message);
  if (!frame) return {};
  const PayloadReader payload(frame->payload);
  const std::size_t start = kFrameHeaderSize;
  message = message.first(start + frame->payload.size());
  switch (frame->code) {
    case FramedCode::ReadWifiSettings:  // mode, protocol, encryption, SSID and password lengths
      return {textAt(message, start + 5 + payload.u8(3), payload.u8(4))};
    case FramedCode::ReadBluetoothSettings:  // name and PIN code lengths
      return {textAt(message, start + 2 + payload.u8(0), payload.u8(1))};
    default:
      return {};
  }
}

std::vector<Span> legacySecrets(std::span<const std::uint8_t> message) {
  if (classifyLegacyResponse(message) != LegacyResponseKind::ModuleInformation) return {};
  LegacyItemReader items(message);
  const auto spanOf = [&](std::string_view text) {
    return text.empty()
               ? Span{}
               : Span{static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(text.data()) -
                                               message.data()),
                      text.size()};
  };
  items.rawText();  // module firmware
  items.byte();
  // The same items come first in every mode: the SSID and password, or the device name and PIN.
  items.byte();
  items.rawText();
  return {spanOf(items.rawText())};
}

// Redacts one message in place; whether it changed.
bool redactMessage(MessageKind kind, std::span<std::uint8_t> message) {
  const std::vector<Span> secrets = kind == MessageKind::Framed   ? framedSecrets(message)
                                    : kind == MessageKind::Legacy ? legacySecrets(message)
                                                                  : std::vector<Span>{};
  bool changed = false;
  const bool checksumHeld =
      kind == MessageKind::Framed && carriedChecksum(message) == frameChecksum(message);
  for (const Span& secret : secrets) {
    for (std::size_t i = secret.at; i < secret.at + secret.size; ++i) {
      changed = changed || message[i] != '*';
      message[i] = '*';
    }
  }
  if (changed && checksumHeld) {
    const std::uint16_t crc = frameChecksum(message);
    message[kFrameChecksumOffset] = static_cast<std::uint8_t>(crc);
    message[kFrameChecksumOffset + 1] = static_cast<std::uint8_t>(crc >> 8);
  }
  return changed;
}

// The reads of one opening of the device, as one stream.
struct Stream {
  Bytes bytes;
  std::vector<std::size_t> reads;  // event index of each read, in order
  std::vector<std::size_t> starts;
  std::vector<Message> messages;
};

void redactStream(Stream& stream, std::vector<RecordedEvent>& events) {
  if (stream.reads.empty()) return;
  Bytes redacted = stream.bytes;
  std::size_t from = 0;
  for (const Message& message : stream.messages) {
    const auto found = std::search(stream.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                   stream.bytes.end(), message.bytes.begin(), message.bytes.end());
    if (found == stream.bytes.end()) continue;
    const auto at = static_cast<std::size_t>(found - stream.bytes.begin());
    from = at + message.bytes.size();
    redactMessage(message.kind, std::span(redacted).subspan(at, message.bytes.size()));
  }
  for (std::size_t i = 0; i < stream.reads.size(); ++i) {
    RecordedEvent& read = events[stream.reads[i]];
    const auto begin = redacted.begin() + static_cast<std::ptrdiff_t>(stream.starts[i]);
    if (std::equal(read.bytes.begin(), read.bytes.end(), begin)) continue;
    std::copy(begin, begin + static_cast<std::ptrdiff_t>(read.bytes.size()), read.bytes.begin());
    read.redacted = true;
  }
  stream = {};
}

void take(std::vector<Message>& into, std::vector<Message> messages) {
  into.insert(into.end(), std::make_move_iterator(messages.begin()),
              std::make_move_iterator(messages.end()));
}

}  // namespace

void redactSecrets(Recording& recording) {
  std::vector<RecordedEvent>& events = recording.events;
  StreamFramer framer;
  Stream stream;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const RecordedEvent& event = events[i];
    switch (event.kind) {
      case RecordedEventKind::Open:
        take(stream.messages, framer.silence());
        redactStream(stream, events);
        framer.reset();
        break;
      case RecordedEventKind::Read:
        stream.reads.push_back(i);
        stream.starts.push_back(stream.bytes.size());
        stream.bytes.insert(stream.bytes.end(), event.bytes.begin(), event.bytes.end());
        take(stream.messages, framer.feed(event.bytes));
        break;
      case RecordedEventKind::Silence:
        take(stream.messages, framer.silence());
        break;
      default:
        break;
    }
  }
  take(stream.messages, framer.silence());
  redactStream(stream, events);
}

}  // namespace z3mq
