#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "link/candidate.h"
#include "link/message.h"

namespace z3mq {

// Turns the bytes of successive reads into complete messages of the three kinds (see
// link/candidate.h for where each starts and ends). Pure: no I/O, no threads, no clock. Every
// complete message is delivered exactly once and in order, whether it is split over reads or
// several arrive in one read, and the framer works byte by byte, so where the reads are cut never
// changes what comes out. Bytes that look like a start inside a message are part of it.
//
// Noise holds the protocol's own start bytes, so one rule resolves it: no byte is dropped before
// it has been tried as the start of a message. A candidate that is rejected (a length that cannot
// fit, a report holding a control byte, an inconsistent end with a consistent message inside it,
// a silence while it is incomplete and a consistent message inside it) is given up by its first
// byte only: the search goes on at the byte after it, over every byte still held. A message that
// would grow past kCapacity is rejected the same way, so nothing is written past the buffer.
//
// The reader calls silence() when no byte has come for a while and the framer holds bytes that
// came since the last silence. A silence resolves what the candidate's bytes already prove (a
// consistent message inside it, a legacy packet that ends with 03 04), but never drops a message
// that may still complete, as printers pause inside answers: the candidate becomes stale, and
// the bytes after the silence are framed afresh beside it. The stale one is delivered if it
// completes consistently before a fresh message completes; otherwise the fresh message wins and
// the stale bytes before it are searched again as above.
class StreamFramer {
 public:
  static constexpr std::size_t kCapacity = 13000;
  // How long a reader waits, while holding bytes that came since the last silence, before it
  // calls silence(). A printer sends an answer in one go (USB frames are 1 ms apart), so 50 ms
  // without a byte hints at noise or a pause, while a noise-cut answer still reaches its handler
  // well within what a user notices.
  static constexpr std::chrono::milliseconds kSilence{50};

  StreamFramer();
  ~StreamFramer();
  StreamFramer(StreamFramer&&) noexcept;
  StreamFramer& operator=(StreamFramer&&) noexcept;

  // Feeds the bytes of one read; returns the messages they complete, in order.
  std::vector<Message> feed(std::span<const std::uint8_t> bytes);

  // Nothing has arrived for a while; returns the messages that this settles.
  std::vector<Message> silence();

  // Forgets every byte held (the channel calls this on every open).
  void reset();

  // Whether any byte is held, a start cut short included.
  bool holding() const { return !held_.empty(); }
  // Whether a whole start sequence is held: a message is being gathered.
  bool gathering() const;

 private:
  struct Found {
    Message message;
    std::size_t start;  // offset of its first byte in the stream
  };

  static std::vector<Message> messagesOf(std::vector<Found> found);
  void push(std::uint8_t byte, std::vector<Found>& out);
  void settle(std::vector<Found>& out, bool silenced = false);
  void quiet(std::vector<Found>& out);
  bool resolveAtSilence(const CandidateScan& scan, std::vector<Found>& out);
  void overtake(std::vector<Found>& out);
  void adoptFresh(std::vector<Found>& out);
  CandidateScan judgeFront();
  struct Inside {
    bool consistent = false;  // a complete, consistent candidate starts at `at`
    std::size_t at = 0;
    bool pending = false;        // a candidate may still end consistently
    std::size_t pendingEnd = 0;  // the soonest such a one can have ended
    void waitFor(std::size_t end) {
      pendingEnd = pending ? std::min(pendingEnd, end) : end;
      pending = true;
    }
    bool endsHeld = false;  // a complete one, consistent or not, ends with the bytes held
    std::size_t endsHeldAt = 0;
  };
  Inside lookInside(std::size_t from, std::size_t to, bool framesOnly) const;
  void deliverFront(MessageKind kind, std::size_t size, std::vector<Found>& out);
  void dropFront();

  // The bytes not yet delivered nor dropped; the first is where the candidate starts.
  std::vector<std::uint8_t> held_;
  std::size_t base_ = 0;  // offset of held_[0] in the stream
  CandidateProgress progress_;
  // While the candidate has ended inconsistently and one inside it may still end consistently:
  // the stream offset before which that cannot be known.
  std::size_t waitUntil_ = 0;
  // While the candidate is stale: how many of the held bytes came before the silence, the
  // framing of the bytes after it, and the messages that framing completed, held back while the
  // stale candidate may still end consistently around them.
  std::size_t staleBytes_ = 0;
  std::unique_ptr<StreamFramer> fresh_;
  std::vector<Found> freshFound_;
};

}  // namespace z3mq
