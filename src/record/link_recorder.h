#pragma once

#include <chrono>
#include <mutex>

#include "link/link_tap.h"
#include "record/recording.h"

namespace z3mq {

// Keeps what crosses a link, in the order it crossed, stamped on a monotonic clock from the
// recorder's creation. Taps from the receive worker and the writer's thread; recording() may be
// taken at any time.
class LinkRecorder final : public LinkTap {
 public:
  using Clock = std::chrono::steady_clock;

  LinkRecorder() : start_(Clock::now()) {}

  void onOpened(std::string_view devicePath) override;
  void onClosed() override;
  void onWrite(std::span<const std::uint8_t> bytes) override;
  void onWriteFailed() override;
  void onRead(std::span<const std::uint8_t> chunk) override;
  void onReadError(std::string_view text) override;
  void onSilence() override;
  void onHangUp(std::string_view text) override;

  // What was recorded so far, under this header.
  Recording recording(RecordingHeader header) const;

 private:
  void add(RecordedEventKind kind, std::span<const std::uint8_t> bytes = {},
           std::string_view text = {});

  const Clock::time_point start_;
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
};

}  // namespace z3mq
