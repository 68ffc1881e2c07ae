/*
 * Masks the secrets in a recording in place. Each write is masked on its own, as one whole
 * request. Reads are first joined, per opening of the device, into one stream that a StreamFramer
 * frames again, and each message found is traced back to the read events and offsets its bytes
 * came from, so a secret split across reads is masked where each byte lies. redactSecrets chains
 * messagesInReads, maskSecretBytes and replaceInReads.
 */
#include "record/redaction.h"

#include <algorithm>

#include "link/stream_framer.h"
#include "record/secret_bytes.h"

namespace z3mq {
namespace {

// The reads of one opening of the device, as one stream.
class ReadStream {
 public:
  // Each byte's event index and offset are recorded, so bytes_ and places_ stay the same length
  // and match index for index.
  void read(std::size_t event, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) places_.push_back({event, i});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    take(framer_.feed(bytes));
  }
  void silence() { take(framer_.silence()); }

  // The stream's messages with their places; the stream starts again empty.
  void end(std::vector<MessageInReads>& into) {
    // Whatever the framer gives at a silence is taken before the stream is cut.
    silence();
    std::size_t from = 0;
    for (Message& message : messages_) {
      // Each search starts where the message before ended, so identical repeated messages map to
      // successive places; a message whose bytes are not found is dropped.
      const auto found = std::search(bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                                     bytes_.end(), message.bytes.begin(), message.bytes.end());
      if (found == bytes_.end()) continue;
      const auto at = found - bytes_.begin();
      from = static_cast<std::size_t>(at) + message.bytes.size();
      MessageInReads placed{message.kind, std::move(message.bytes), {}};
      placed.places.assign(places_.begin() + at,
                           places_.begin() + at + static_cast<std::ptrdiff_t>(placed.bytes.size()));
      into.push_back(std::move(placed));
    }
    framer_.reset();
    bytes_.clear();
    places_.clear();
    messages_.clear();
  }

 private:
  void take(std::vector<Message> messages) {
    messages_.insert(messages_.end(), std::make_move_iterator(messages.begin()),
                     std::make_move_iterator(messages.end()));
  }

  StreamFramer framer_;
  std::vector<std::uint8_t> bytes_;
  std::vector<MessageInReads::Place> places_;
  std::vector<Message> messages_;
};

}  // namespace

std::vector<MessageInReads> messagesInReads(const std::vector<RecordedEvent>& events) {
  std::vector<MessageInReads> messages;
  ReadStream stream;
  for (std::size_t i = 0; i < events.size(); ++i) {
    switch (events[i].kind) {
      case RecordedEventKind::Open:
        // An Open closes the stream before it, so no message spans two openings.
        stream.end(messages);
        break;
      case RecordedEventKind::Read:
        stream.read(i, events[i].bytes);
        break;
      case RecordedEventKind::Silence:
        stream.silence();
        break;
      default:
        break;
    }
  }
  stream.end(messages);
  return messages;
}

void replaceInReads(const MessageInReads& message, std::span<const std::uint8_t> bytes,
                    std::vector<RecordedEvent>& events, bool redacted) {
  for (std::size_t i = 0; i < bytes.size() && i < message.places.size(); ++i) {
    // The places index into the same events that messagesInReads was given. Only a byte that
    // changes marks its read, and the flag is never cleared by a call with false.
    RecordedEvent& read = events[message.places[i].event];
    std::uint8_t& byte = read.bytes[message.places[i].offset];
    if (byte == bytes[i]) continue;
    byte = bytes[i];
    read.redacted = read.redacted || redacted;
  }
}

void redactSecrets(Recording& recording) {
  std::vector<RecordedEvent>& events = recording.events;
  for (RecordedEvent& event : events) {
    // One write call carries one whole request.
    if (event.kind == RecordedEventKind::Write && maskSecretBytes(MessageKind::Framed, event.bytes))
      event.redacted = true;
  }
  for (const MessageInReads& message : messagesInReads(events)) {
    std::vector<std::uint8_t> masked = message.bytes;
    // Only a message whose masking changed bytes is written back into its reads.
    if (maskSecretBytes(message.kind, masked)) replaceInReads(message, masked, events, true);
  }
}

}  // namespace z3mq
