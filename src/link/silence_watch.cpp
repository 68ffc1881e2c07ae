/*
 * Records when the last byte came and whether any came since the last silence, and derives the
 * deadline from the two.
 */
#include "link/silence_watch.h"

#include <algorithm>

namespace z3mq {

std::vector<Message> SilenceWatch::feed(std::span<const std::uint8_t> bytes, Clock::time_point at) {
  if (!bytes.empty()) {
    lastByte_ = at;
    heardSinceSilence_ = true;
  }
  return framer_.feed(bytes);
}

std::optional<SilenceWatch::Clock::time_point> SilenceWatch::due() const {
  if (!heardSinceSilence_ || !framer_.holding()) return std::nullopt;
  return lastByte_ + StreamFramer::kSilence;
}

std::optional<std::chrono::milliseconds> SilenceWatch::timeLeft(Clock::time_point now) const {
  const auto when = due();
  if (!when) return std::nullopt;
  // A due time already passed gives zero, not a negative wait; 2.3 ms left rounds up to 3.
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(*when - now),
                  std::chrono::milliseconds{0});
}

std::vector<Message> SilenceWatch::expire(Clock::time_point now) {
  const auto when = due();
  if (!when || now < *when) return {};
  // Cleared first, so no new time-out runs until another byte arrives.
  heardSinceSilence_ = false;
  return framer_.silence();
}

}  // namespace z3mq
