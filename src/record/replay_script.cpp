#include "record/replay_script.h"

#include <algorithm>
#include <utility>

#include "record/recording_format.h"

namespace z3mq {
namespace {

std::string shown(std::span<const std::uint8_t> bytes) {
  return bytes.empty() ? std::string("nothing") : hexText(bytes);
}

// What crossed the wire, as against notes about it (a silence, a failed write or read).
bool onTheWire(RecordedEventKind kind) {
  return kind == RecordedEventKind::Write || kind == RecordedEventKind::Read ||
         kind == RecordedEventKind::HangUp;
}

}  // namespace

ReplayScript::ReplayScript(Recording recording) : events_(std::move(recording.events)) {
  skipToWire();
}

void ReplayScript::skipToWire() {
  while (next_ < events_.size() && !onTheWire(events_[next_].kind)) ++next_;
}

ReplayScript::Turn ReplayScript::turn() const {
  if (next_ >= events_.size()) return Turn::Done;
  switch (events_[next_].kind) {
    case RecordedEventKind::Write:
      return Turn::AwaitHost;
    case RecordedEventKind::HangUp:
      return Turn::Vanish;
    default:
      return Turn::Send;
  }
}

std::span<const std::uint8_t> ReplayScript::bytes() const {
  if (turn() != Turn::Send) return {};
  return events_[next_].bytes;
}

std::chrono::microseconds ReplayScript::gap() const {
  if (next_ == 0 || next_ >= events_.size()) return {};
  const std::chrono::microseconds recorded(events_[next_].micros - events_[next_ - 1].micros);
  return std::min(recorded, kLongestGap);
}

void ReplayScript::sent() {
  if (turn() != Turn::Send) return;
  ++next_;
  skipToWire();
  compareHeld();
}

void ReplayScript::hostWrote(std::span<const std::uint8_t> bytes) {
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  compareHeld();
}

void ReplayScript::compareHeld() {
  std::size_t used = 0;
  while (used < held_.size()) {
    const Turn now = turn();
    if (now == Turn::Done || now == Turn::Vanish) {
      const std::span rest(held_.data() + used, held_.size() - used);
      log_.push_back("the host wrote what the recording does not hold after its end: " +
                     shown(rest));
      differed_ = true;
      used = held_.size();
      break;
    }
    if (now != Turn::AwaitHost) break;  // held until the printer's part is played
    const std::vector<std::uint8_t>& expected = events_[next_].bytes;
    if (held_[used] != expected[matchedOf_]) {
      // The request as far as it came, against the recorded one; it is not answered, and the
      // recorded request is still awaited.
      std::vector<std::uint8_t> got(expected.begin(),
                                    expected.begin() + static_cast<std::ptrdiff_t>(matchedOf_));
      got.insert(got.end(), held_.begin() + static_cast<std::ptrdiff_t>(used), held_.end());
      log_.push_back("a request differs from the recording: expected " + shown(expected) +
                     ", got " + shown(got) + "; not answered");
      differed_ = true;
      matchedOf_ = 0;
      used = held_.size();
      break;
    }
    ++used;
    if (++matchedOf_ == expected.size()) {
      matchedOf_ = 0;
      ++next_;
      skipToWire();
    }
  }
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(used));
}

std::vector<std::string> ReplayScript::takeLog() {
  return std::exchange(log_, {});
}

std::string ReplayScript::nextStep() const {
  switch (turn()) {
    case Turn::AwaitHost:
      return "the host's request " + shown(events_[next_].bytes);
    case Turn::Send:
      return "the printer's answer " + shown(events_[next_].bytes);
    case Turn::Vanish:
      return "the printer going away";
    case Turn::Done:
      break;
  }
  return "nothing";
}

}  // namespace z3mq
