#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/message.h"
#include "link/stream_framer.h"

namespace z3mq {

// The silence rule every receive worker follows. While the framer holds bytes and some came
// since the last silence, a time-out of StreamFramer::kSilence runs from the last byte; when it
// has passed, the framer is told. When nothing is held, or what is held has been told of a
// silence already, no time-out runs: an idle printer costs no wake-ups. Time is the caller's, so
// failed reads and back-offs in between neither restart nor starve it.
class SilenceWatch {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SilenceWatch(StreamFramer& framer) : framer_(framer) {}

  // Feeds the bytes of one read that arrived at `at`; returns the messages they complete.
  std::vector<Message> feed(std::span<const std::uint8_t> bytes, Clock::time_point at);

  // When the silence falls due; nothing when no time-out is to run.
  std::optional<Clock::time_point> due() const;
  // How long a wait may last before the silence falls due, rounded up to whole milliseconds;
  // nothing when no time-out is to run.
  std::optional<std::chrono::milliseconds> timeLeft(Clock::time_point now) const;

  // Tells the framer of the silence if it has fallen due by `now`; the messages that settles.
  std::vector<Message> expire(Clock::time_point now);

 private:
  StreamFramer& framer_;
  Clock::time_point lastByte_{};
  bool heardSinceSilence_ = false;
};

}  // namespace z3mq
