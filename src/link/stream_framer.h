#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "link/message.h"

namespace z3mq {

// Turns the bytes of successive reads into complete messages of the three kinds. Pure: no I/O,
// no threads, no clock. Every complete message is delivered exactly once and in order, whether
// it is split over reads or several arrive in one read; garbage between messages is skipped; a
// message that would grow past kCapacity bytes is dropped without writing past the buffer.
//
// The framer works byte by byte, so where the reads are cut never changes what comes out.
// While idle it looks for a start anywhere in the bytes, also one split across reads:
//   legacy packet     01 02
//   auxiliary report  37 59
//   framed answer     1B 1B 45 02, then 01 or 02 (any other byte 3 or 4: not a start, and the
//                     search goes on from the second of those bytes)
// Once a message has started, bytes that look like a start are part of it. It is complete:
//   framed answer     at exactly 13 + byte 7 + 256 * byte 8 bytes (bytes 9 and 10 of the length
//                     are not looked at; a length that cannot fit drops the answer at once);
//   auxiliary report  at the first 00 after 37 59;
//   legacy packet     at N + 7 bytes (N from bytes 2-3, little-endian) when those end with 03 04,
//                     so 03 04 inside the body (a menu switch block, say) does not cut it short.
//                     When they do not, N is not trusted: the packet completes at the first
//                     03 04 after its five header bytes, and what followed it is framed again,
//                     so two packets never merge. The same when N + 7 would not fit.
// A message that would grow past kCapacity is dropped, and the search for a start goes on with
// the byte that did not fit.
//
// The reader calls silence() when no byte has come for a while during a message. A start seen
// in noise would otherwise hold every later message hostage (a legacy N of 1B 1B waits for
// 6946 bytes); silence() resolves it and leaves the framer idle, so a message that begins after
// the silence is delivered intact whatever came before.
class StreamFramer {
 public:
  static constexpr std::size_t kCapacity = 13000;
  // How long a reader waits, while gathering(), before it calls silence(). A printer sends an
  // answer in one go: its bytes follow each other within a few milliseconds (USB frames are 1 ms
  // apart). 50 ms without a byte in the middle of a message therefore means the message was a
  // false start in noise or lost its end, while a noise-cut answer still reaches its handler
  // well within what a user notices.
  static constexpr std::chrono::milliseconds kSilence{50};

  // Feeds the bytes of one read; returns the messages they complete, in order.
  std::vector<Message> feed(std::span<const std::uint8_t> bytes);

  // Nothing has arrived for a while. A legacy packet that ends with 03 04 is delivered as it is;
  // any other message being gathered is taken for a false start: its bytes from the second on
  // are searched again and the complete messages found there are returned. Whatever is left
  // (also a start cut short) is dropped and the framer is idle.
  std::vector<Message> silence();

  // Forgets a message being gathered (the channel calls this on every open).
  void reset();

  // Whether a message is being gathered (a start cut short by the end of a read is not one yet).
  bool gathering() const;

 private:
  void consume(std::deque<std::uint8_t> input, std::vector<Message>& out);
  void seek(std::uint8_t byte);
  void gather(std::uint8_t byte, std::deque<std::uint8_t>& input, std::vector<Message>& out);
  bool complete() const;
  bool legacyComplete() const;
  bool legacyNotTrusted() const;
  bool endsWithTrailer() const;
  void deliver(std::vector<Message>& out);

  // While gathering: the message so far. While idle: the bytes that may yet become a start.
  std::vector<std::uint8_t> bytes_;
  MessageKind kind_ = MessageKind::Legacy;
  bool gathering_ = false;
  // Legacy packets: the length up to and including the first 03 04 after the header, 0 if none.
  std::size_t firstTrailerEnd_ = 0;
};

}  // namespace z3mq
