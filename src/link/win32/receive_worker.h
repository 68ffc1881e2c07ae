#pragma once

#include <windows.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "link/message.h"
#include "link/receiving.h"
#include "link/session.h"
#include "link/silence_watch.h"
#include "link/stream_framer.h"
#include "link/win32/removal_judge.h"
#include "link/win32/unique_handle.h"

namespace z3mq {

// The receive worker of an open channel on Windows. One overlapped read is kept outstanding;
// each step sleeps in WaitForMultipleObjects on its completion and a wake-up event, so a silent
// printer costs no wake-ups. What has arrived is fed to the framer and every complete message is
// handed to the sink, which may wait for the UI thread. Data is read whenever it arrives, on
// either link kind. A failed or empty read is retried after a growing pause (at most a second),
// which a request sent to the printer cuts short; a device that has gone is no longer read, and
// the worker idles until it is stopped.
class Win32ReceiveWorker final : public ReceivingWorker {
 public:
  static constexpr std::chrono::milliseconds kStopTimeout{1001};

  // The port stays owned by the caller and open until the worker has been destroyed or, for a
  // worker set aside inside the sink, until releaseDevice() has returned. requestSent (an
  // auto-reset event, or null) is set by whoever writes a request, and outlives the worker.
  Win32ReceiveWorker(HANDLE port, HANDLE requestSent, PrinterSession& session, StreamFramer& framer,
                     MessageSink* sink, Diagnostics diagnostics);
  // Stops the thread, then cancels an outstanding read and waits for it to end, so that nothing
  // writes into this object afterwards.
  ~Win32ReceiveWorker() override;

  // Whether the events could be made; a worker without them must not be started.
  bool valid() const { return wakeEvent_.valid() && readDone_.valid(); }

  // Cancels the outstanding read and waits for it to end, so that the port can be closed while
  // the worker is still inside the sink.
  void releaseDevice() override;

 protected:
  int step() override;
  void wake() override;

 private:
  void startRead();
  void finishRead();
  void readFailed(DWORD error);
  void deliver(const std::vector<Message>& messages);
  void pauseAfterEmptyRead();
  void pause();
  // Milliseconds until the silence falls due, INFINITE when none is to.
  DWORD silenceTimeout() const;

  const HANDLE port_;
  const HANDLE requestSent_;
  PrinterSession& session_;
  SilenceWatch silence_;
  const Diagnostics diagnostics_;
  UniqueHandle wakeEvent_;
  UniqueHandle readDone_;
  // Worker thread only; the destructor once the thread has ended, and releaseDevice() while
  // the worker is held inside the sink.
  OVERLAPPED overlapped_{};
  std::array<std::uint8_t, 4096> chunk_{};
  bool reading_ = false;
  bool deviceGone_ = false;
  RemovalJudge removal_;
  DWORD pauseMs_ = 0;      // before the next read
  DWORD nextPauseMs_ = 0;  // grows with each failed or empty read in a row
};

}  // namespace z3mq
