#pragma once

#include <chrono>

#include "link/linux/device_io.h"
#include "link/linux/unique_fd.h"
#include "link/message.h"
#include "link/receiving.h"
#include "link/session.h"
#include "link/silence_watch.h"
#include "link/stream_framer.h"

namespace z3mq {

// The receive worker of an open channel. Each step sleeps in poll on the device and a wake-up
// eventfd, with a time-out only while the silence rule (link/silence_watch.h) or a back-off asks
// for one, so a silent printer costs no wake-ups; whatever has arrived is read, fed to the framer
// and every complete message is handed to the sink, which may wait for the UI thread. Data is
// read whenever it arrives, on either link kind.
//
// A failed read counts as an empty one: the worker reads on after a back-off that grows with
// each failure in a row. Only a hang-up ends reading: it is reported once through diagnostics
// and the sink, and the removal event closes the channel.
class ReceiveWorker final : public ReceivingWorker {
 public:
  static constexpr std::chrono::milliseconds kStopTimeout{1001};
  static constexpr std::chrono::milliseconds kSilence = StreamFramer::kSilence;
  // After a failed read the node is left alone for 1 ms, doubling with each failure in a row up
  // to 100 ms: a transfer error that clears at once costs nothing, and a node that keeps failing
  // costs at most ten wake-ups a second while an answer after it is late by 100 ms at most.
  static constexpr std::chrono::milliseconds kFirstBackOff{1};
  static constexpr std::chrono::milliseconds kLongestBackOff{100};

  // deviceFd stays owned by the caller and open until stop() has returned or, for a worker that
  // requestStop() found inside the sink, until requestStop() has returned: nothing of the
  // device's is outstanding meanwhile.
  ReceiveWorker(int deviceFd, PrinterSession& session, StreamFramer& framer, MessageSink* sink,
                Diagnostics diagnostics, DeviceIo& io = systemDeviceIo());
  ~ReceiveWorker() override;

  // Whether the wake-up descriptor could be made; a worker without it must not be started.
  bool valid() const { return wakeFd_.valid(); }

 protected:
  int step() override;
  void wake() override;

 private:
  int pollTimeout() const;
  void readDevice(short events);
  void deliver(const std::vector<Message>& messages);
  bool hungUp(short events, ssize_t n, int error) const;
  void endReading();

  const int deviceFd_;
  const bool deviceIsTty_;
  PrinterSession& session_;
  SilenceWatch silence_;
  const Diagnostics diagnostics_;
  DeviceIo& io_;
  UniqueFd wakeFd_;

  // Worker thread only.
  bool deviceGone_ = false;
  std::chrono::milliseconds backOff_{0};
  bool backingOff_ = false;
  SilenceWatch::Clock::time_point backOffEnds_{};
};

}  // namespace z3mq
