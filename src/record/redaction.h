#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/message.h"
#include "record/recording.h"

namespace z3mq {

// Replaces every secret text that crossed the link by as many '*' (record/secret_bytes.h): in
// what the printer sent and in the host's write requests. A Q470 frame so changed gets the
// checksum its new bytes call for, when the one it came with held. Each read or write whose bytes
// changed is marked redacted; every other byte and where the reads were cut stay as recorded.
void redactSecrets(Recording& recording);

// One message the printer sent, framed from the reads of one opening of the device as the
// program framed them, with the place of each of its bytes: its read's event index and the
// offset in that read.
struct MessageInReads {
  MessageKind kind = MessageKind::Framed;
  std::vector<std::uint8_t> bytes;
  struct Place {
    std::size_t event = 0;
    std::size_t offset = 0;
  };
  std::vector<Place> places;
};

// Every message the printer sent in these events, in order.
std::vector<MessageInReads> messagesInReads(const std::vector<RecordedEvent>& events);

// Puts other bytes of the same length in the message's place; each read whose bytes changed is
// marked redacted when `redacted`.
void replaceInReads(const MessageInReads& message, std::span<const std::uint8_t> bytes,
                    std::vector<RecordedEvent>& events, bool redacted);

}  // namespace z3mq
