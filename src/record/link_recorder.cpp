/*
 * Records each LinkTap callback as one event through add(), which stamps and appends it under
 * mutex_. recording() copies the events so far under the same lock, so taking a copy never stops
 * the recorder from growing.
 */
#include "record/link_recorder.h"

namespace z3mq {

void LinkRecorder::onOpened(std::string_view devicePath) {
  add(RecordedEventKind::Open, {}, devicePath);
}

void LinkRecorder::onClosed() {
  add(RecordedEventKind::Close);
}

void LinkRecorder::onWrite(std::span<const std::uint8_t> bytes) {
  add(RecordedEventKind::Write, bytes);
}

void LinkRecorder::onWriteFailed() {
  add(RecordedEventKind::WriteFailed);
}

void LinkRecorder::onRead(std::span<const std::uint8_t> chunk) {
  add(RecordedEventKind::Read, chunk);
}

void LinkRecorder::onReadError(std::string_view text) {
  add(RecordedEventKind::ReadError, {}, text);
}

void LinkRecorder::onSilence() {
  add(RecordedEventKind::Silence);
}

void LinkRecorder::onHangUp(std::string_view text) {
  add(RecordedEventKind::HangUp, {}, text);
}

Recording LinkRecorder::recording(RecordingHeader header) const {
  std::lock_guard lock(mutex_);
  // The events are copied, not moved, so later taps still append to the full list.
  return {std::move(header), events_};
}

void LinkRecorder::add(RecordedEventKind kind, std::span<const std::uint8_t> bytes,
                       std::string_view text) {
  std::lock_guard lock(mutex_);
  // Stamped under the lock, so that the order of the events and of their stamps agree.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
  // The stamp counts microseconds since the recorder was created, and the bytes are copied out of
  // the span.
  events_.push_back({kind, micros, {bytes.begin(), bytes.end()}, std::string(text), false});
}

}  // namespace z3mq
