/*
 * Plays the printer's side of a recording against the host. The constructor keeps the events,
 * works out for each redacted write which byte positions match any value, and keeps the printer's
 * answers whose masked reads hold secrets, then skips to the first event on the wire. The caller
 * loops on turn(): on Send it waits gap(), writes bytes() and calls sent(). Host bytes go to
 * hostWrote, which holds them while compareHeld matches them byte by byte against the awaited
 * write. When a redacted request is written whole, answerWithWrittenSecrets rewrites later masked
 * answers in events_ with the host's secrets.
 */
#include "record/replay_script.h"

#include <algorithm>
#include <utility>

#include "framed/codec/frame.h"
#include "framed/codec/framed_code.h"
#include "record/recording_format.h"
#include "record/secret_bytes.h"

namespace z3mq {
namespace {

// Empty bytes show as "nothing", so a log line never ends in empty hex.
std::string shown(std::span<const std::uint8_t> bytes) {
  return bytes.empty() ? std::string("nothing") : hexText(bytes);
}

// What crossed the wire, as against notes about it (a silence, a failed write or read).
bool onTheWire(RecordedEventKind kind) {
  // Hang-up counts, so that turn() can report Vanish; open, close, silence and the failure notes
  // are skipped over.
  return kind == RecordedEventKind::Write || kind == RecordedEventKind::Read ||
         kind == RecordedEventKind::HangUp;
}

// The bytes of a redacted request that any value may take: its secrets and its checksum.
std::vector<bool> maskedBytes(const RecordedEvent& event) {
  // Empty for any event that is not a redacted write with secrets, so matches() then compares
  // bytes exactly. The two checksum bytes are free because the recorded checksum was computed over
  // the mask, not over the secret the host sends.
  std::vector<bool> any;
  if (event.kind != RecordedEventKind::Write || !event.redacted) return any;
  const std::vector<SecretSpan> secrets = sentSecretSpans(event.bytes);
  if (secrets.empty()) return any;
  any.assign(event.bytes.size(), false);
  any[kFrameChecksumOffset] = any[kFrameChecksumOffset + 1] = true;
  for (const SecretSpan& secret : secrets) {
    std::fill_n(any.begin() + static_cast<std::ptrdiff_t>(secret.at), secret.size, true);
  }
  return any;
}

// The answer that reports what a write request sets.
std::optional<FramedCode> answerReporting(FramedCode write) {
  // Only the Wi-Fi and Bluetooth settings writes have answers to rewrite; for any other request
  // answerWithWrittenSecrets does nothing.
  switch (write) {
    case FramedCode::WriteWifiSettings:
      return FramedCode::ReadWifiSettings;
    case FramedCode::WriteBluetoothSettings:
      return FramedCode::ReadBluetoothSettings;
    default:
      return std::nullopt;
  }
}

}  // namespace

// messagesInReads runs over events_ as kept, so the places it gives index straight into events_.
ReplayScript::ReplayScript(Recording recording) : events_(std::move(recording.events)) {
  for (const RecordedEvent& event : events_) anyValue_.push_back(maskedBytes(event));
  for (MessageInReads& answer : messagesInReads(events_)) {
    const bool masked = std::any_of(
        answer.places.begin(), answer.places.end(),
        [&](const MessageInReads::Place& place) { return events_[place.event].redacted; });
    // An answer is kept only when one of its reads was marked redacted and it still has secret
    // spans.
    if (masked && !secretSpans(answer.kind, answer.bytes).empty()) {
      maskedAnswers_.push_back(std::move(answer));
    }
  }
  skipToWire();
}

bool ReplayScript::matches(std::uint8_t byte) const {
  const std::vector<bool>& any = anyValue_[next_];
  // matchedOf_ stays below the awaited write's length here, because a completed write moves next_
  // on. For an unmasked write any is empty, so only the byte comparison counts.
  return byte == events_[next_].bytes[matchedOf_] || (matchedOf_ < any.size() && any[matchedOf_]);
}

// A redacted request was written whole: the printer's later answers report its secrets as the
// host wrote them, so that reading back what was written finds it kept.
void ReplayScript::answerWithWrittenSecrets() {
  const std::optional<FrameView> request = readFrame(written_);
  if (!request) return;
  const std::optional<FramedCode> answerCode = answerReporting(request->code);
  if (!answerCode) return;
  const SecretTexts secrets = secretTexts(MessageKind::Framed, written_);
  for (const MessageInReads& answer : maskedAnswers_) {
    const std::optional<FrameView> frame = readFrame(answer.bytes);
    // Only answers with the matching code that lie after the request are rewritten, since next_
    // still points at the write. replaceSecretBytes refuses texts of another length, so a host
    // secret whose length differs from the mask leaves that answer masked.
    if (!frame || frame->code != *answerCode || answer.places.front().event < next_) continue;
    std::vector<std::uint8_t> played = answer.bytes;
    if (replaceSecretBytes(answer.kind, played, secrets)) {
      // Bytes put back to the host's secrets do not mark their reads redacted.
      replaceInReads(answer, played, events_, false);
    }
  }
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
  // With no earlier event the gap is zero. Stamps of 1000 and 25000000 give 24999000 µs, capped at
  // 10 s. The earlier event may be a note that skipToWire passed over.
  if (next_ == 0 || next_ >= events_.size()) return {};
  const std::chrono::microseconds recorded(events_[next_].micros - events_[next_ - 1].micros);
  return std::min(recorded, kLongestGap);
}

void ReplayScript::sent() {
  // Ignored unless it is the printer's turn, so an extra call cannot skip a write.
  if (turn() != Turn::Send) return;
  ++next_;
  skipToWire();
  compareHeld();
}

void ReplayScript::hostWrote(std::span<const std::uint8_t> bytes) {
  // Bytes are appended before comparing, so a request split anywhere joins up.
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  compareHeld();
}

void ReplayScript::compareHeld() {
  std::size_t used = 0;
  while (used < held_.size()) {
    const Turn now = turn();
    // After the end or a hang-up, every held byte is logged once as extra and dropped.
    if (now == Turn::Done || now == Turn::Vanish) {
      const std::span rest(held_.data() + used, held_.size() - used);
      log_.push_back("the host wrote what the recording does not hold after its end: " +
                     shown(rest));
      differed_ = true;
      used = held_.size();
      break;
    }
    // Held bytes wait while the printer's answers are due; sent() calls compareHeld again once
    // they are played.
    if (now != Turn::AwaitHost) break;  // held until the printer's part is played
    const std::vector<std::uint8_t>& expected = events_[next_].bytes;
    // On a mismatch the partial request and all held bytes are dropped and matchedOf_ resets,
    // while next_ stays, so the host's next bytes are compared from the start of the same recorded
    // write. With a recorded a50102 and a host that writes a50107, the log shows expected a50102,
    // got a50107.
    if (!matches(held_[used])) {
      // The request as far as it came, against the recorded one; it is not answered, and the
      // recorded request is still awaited.
      std::vector<std::uint8_t> got(expected.begin(),
                                    expected.begin() + static_cast<std::ptrdiff_t>(matchedOf_));
      got.insert(got.end(), held_.begin() + static_cast<std::ptrdiff_t>(used), held_.end());
      log_.push_back("a request differs from the recording: expected " + shown(expected) +
                     ", got " + shown(got) + "; not answered");
      differed_ = true;
      matchedOf_ = 0;
      written_.clear();
      used = held_.size();
      break;
    }
    written_.push_back(held_[used]);
    ++used;
    if (++matchedOf_ == expected.size()) {
      // Only redacted writes with secrets have anyValue_ entries. This runs before next_ moves on,
      // because answerWithWrittenSecrets compares answer places with next_.
      if (!anyValue_[next_].empty()) answerWithWrittenSecrets();
      matchedOf_ = 0;
      written_.clear();
      ++next_;
      skipToWire();
    }
  }
  // Only consumed bytes are erased; the rest stay held for the host's next turn.
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(used));
}

std::vector<std::string> ReplayScript::takeLog() {
  // exchange hands back the lines and leaves the log empty.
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
