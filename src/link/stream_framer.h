#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <span>
#include <utility>
#include <vector>

#include "link/candidate.h"
#include "link/held_bytes.h"
#include "link/message.h"

namespace z3mq {

// Turns the bytes of successive reads into complete messages of the three kinds. Pure: no I/O,
// no threads, no clock. It works byte by byte, so where the reads are cut never changes what
// comes out, and every message is delivered once and in order.
//
// The rule (docs/design.md, Framing): every start sequence held is a candidate, advanced as bytes
// arrive (link/candidate.h says where each kind ends and when it is consistent). Of the
// candidates whose bytes overlap, the one with the best complete reading wins: consistent before
// inconsistent, then one that no silence cuts before one that a silence cuts, then the earliest.
// A reading is delivered once no candidate that could still beat it is pending; a candidate that
// a silence has cut while it was pending can beat nothing until it completes. The bytes no winner
// holds are dropped.
//
// Each byte costs a bounded amount of work per candidate it starts or ends; the held bytes never
// outgrow twice kCapacity, nor the candidates half of that.
class StreamFramer {
 public:
  static constexpr std::size_t kCapacity = 13000;
  // How long a reader waits, while holding bytes that came since the last silence, before it
  // calls silence(). A printer sends an answer in one go (USB frames are 1 ms apart), so 50 ms
  // without a byte hints at noise or a pause, while a noise-cut answer still reaches its handler
  // well within what a user notices.
  static constexpr std::chrono::milliseconds kSilence{50};

  // Feeds the bytes of one read; returns the messages they complete, in order.
  std::vector<Message> feed(std::span<const std::uint8_t> bytes);

  // Nothing has arrived for a while; returns the messages that this settles.
  std::vector<Message> silence();

  // Forgets every byte held (the channel calls this on every open).
  void reset();

  // Whether any byte is held that may belong to a message, a start cut short included.
  bool holding() const { return !candidates_.empty() || startCutShort() > 0; }
  // Whether a whole start sequence is held: a message is being gathered.
  bool gathering() const { return !candidates_.empty(); }

 private:
  enum class Verdict { Wait, Deliver, Drop };

  void push(std::uint8_t byte, std::vector<Message>& out);
  void endReports(std::uint8_t byte);
  void endAtTrailer(std::uint64_t end);
  void readHeaders(std::uint64_t at);
  void runChecks(std::uint64_t at);
  using Check = std::pair<std::uint64_t, std::uint64_t>;
  void schedule(Check check);
  std::optional<Check> nextCheck(std::uint64_t at);
  void startCandidates(std::uint64_t at);
  void age(std::uint64_t at);
  void settle(std::vector<Message>& out);
  Verdict judge(const Candidate& front);
  void deliver(const Candidate& winner, std::vector<Message>& out);

  void completeReading(Candidate& c, std::uint64_t end, bool consistent);
  void giveUpIfDone(Candidate& c);
  void kill(Candidate& c);
  Candidate* find(std::uint64_t serial);
  int potential(const Candidate& c) const;
  std::size_t startCutShort() const;

  HeldBytes held_;
  std::uint64_t consumed_ = 0;        // bytes before this were delivered or dropped
  std::uint64_t lastSilence_ = 0;     // the offset of the last silence
  std::deque<Candidate> candidates_;  // by start, which is by serial
  std::uint64_t firstSerial_ = 0;     // the serial of candidates_.front()
  std::array<int, kRanks> completeByRank_{};
  // Candidates waiting for a byte that ends them: reports for 00, legacy packets for
  // 03 04.
  struct Waiting {
    std::uint64_t start;
    std::uint64_t serial;
  };
  std::deque<Waiting> openReports_;
  std::deque<Waiting> awaitingTrailer_;
  std::deque<Waiting> awaitingMenuTrailer_;
  // (offset of a reading's last byte, candidate serial), soonest first.
  std::deque<Check> inOrder_;
  std::priority_queue<Check, std::vector<Check>, std::greater<>> outOfOrder_;
  // How far the competitors of the front's complete reading have been found unable to beat it.
  std::uint64_t scanFront_ = UINT64_MAX;
  int scanRank_ = -1;
  std::uint64_t scanFrom_ = 0;  // serial
  // The last competitor found to beat a front: it beats the next fronts it overlaps alike.
  std::uint64_t beater_ = UINT64_MAX;  // serial
};

}  // namespace z3mq
