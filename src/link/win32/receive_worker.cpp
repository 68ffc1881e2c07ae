/*
 * Reads a serial or USB device on a worker thread with overlapped I/O, feeding the bytes through a
 * silence watch that turns them into messages for the sink. Each step either waits for the pending
 * read or the silence deadline, or, after empty reads, pauses with a doubling backoff that a sent
 * request or wake() cuts short. A read error that removal tracking judges final marks the device
 * gone and sends one end notice; other errors clear the port's error state and back off. The
 * destructor stops the worker, then cancels and waits out any outstanding read.
 */
#include "link/win32/receive_worker.h"

#include <algorithm>
#include <string>

#include "link/win32/wide_text.h"

namespace z3mq {
namespace {

// The backoff after empty reads runs 10, 20, 40, 80, 160, 320, 640 ms and then stays at 1000 ms.
constexpr DWORD kFirstPauseMs = 10;
constexpr DWORD kLongestPauseMs = 1000;

}  // namespace

Win32ReceiveWorker::Win32ReceiveWorker(HANDLE port, HANDLE requestSent, PrinterSession& session,
                                       StreamFramer& framer, MessageSink* sink,
                                       Diagnostics diagnostics)
    : ReceivingWorker(kStopTimeout, diagnostics, sink),
      port_(port),
      requestSent_(requestSent),
      session_(session),
      silence_(framer),
      diagnostics_(std::move(diagnostics)),
      wakeEvent_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      readDone_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32ReceiveWorker::~Win32ReceiveWorker() {
  stop();
  releaseDevice();
}

void Win32ReceiveWorker::releaseDevice() {
  if (!reading_) return;
  ::CancelIoEx(port_, &overlapped_);
  DWORD ignored;
  ::GetOverlappedResult(port_, &overlapped_, &ignored, TRUE);
  reading_ = false;
}

int Win32ReceiveWorker::step() {
  if (stopRequested()) return 0;
  // Once the device has gone, no more reads start; the step only blocks until wake() signals the
  // wake event.
  if (deviceGone_) {
    ::WaitForSingleObject(wakeEvent_.get(), INFINITE);
    return 0;
  }
  if (!reading_ && pauseMs_ > 0) {
    pause();
    deliver(silence_.expire(SilenceWatch::Clock::now()));
    return 0;
  }
  if (!reading_) startRead();
  if (!reading_) return 0;
  const std::array<HANDLE, 2> events{wakeEvent_.get(), readDone_.get()};
  // The wait is bounded by the silence deadline, so held bytes are resolved even while no data
  // arrives; the wake event is auto-reset and returns 0 so the loop can check for a stop.
  const DWORD woken = ::WaitForMultipleObjects(2, events.data(), FALSE, silenceTimeout());
  if (woken == WAIT_OBJECT_0 + 1) {
    finishRead();
  } else if (woken == WAIT_TIMEOUT) {
    // The read stays outstanding; what is held is resolved so later messages get through.
    deliver(silence_.expire(SilenceWatch::Clock::now()));
  }
  return 0;
}

DWORD Win32ReceiveWorker::silenceTimeout() const {
  const auto left = silence_.timeLeft(SilenceWatch::Clock::now());
  // With no silence pending, the wait has no timeout.
  return left ? static_cast<DWORD>(left->count()) : INFINITE;
}

void Win32ReceiveWorker::startRead() {
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = readDone_.get();
  ::ResetEvent(readDone_.get());
  // A read that completes at once also signals the event; both ways end in finishRead().
  if (::ReadFile(port_, chunk_.data(), static_cast<DWORD>(chunk_.size()), nullptr, &overlapped_) ||
      ::GetLastError() == ERROR_IO_PENDING) {
    reading_ = true;
    return;
  }
  readFailed(::GetLastError());
}

void Win32ReceiveWorker::finishRead() {
  DWORD count = 0;
  const bool ok = ::GetOverlappedResult(port_, &overlapped_, &count, FALSE);
  const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
  reading_ = false;
  // Any completed read clears the pending-response mark, including empty and failed ones.
  session_.responsePending = 0;
  if (!ok) {
    readFailed(error);
    return;
  }
  removal_.readCompleted();
  // An empty read starts or grows the backoff instead of reading again at once.
  if (count == 0) {
    pauseAfterEmptyRead();
    return;
  }
  // Data resets the backoff, so the next empty read pauses 10 ms.
  nextPauseMs_ = 0;
  deliver(silence_.feed(std::span(chunk_.data(), count), SilenceWatch::Clock::now()));
}

void Win32ReceiveWorker::readFailed(DWORD error) {
  if (removal_.goneAfter(error)) {
    deviceGone_ = true;
    const std::string text = "the printer has gone: " + systemErrorText(error);
    if (diagnostics_) diagnostics_(text);
    handOff([&] { sink()->onReceiveEnded(text); });
    return;
  }
  DWORD errors;
  ::ClearCommError(port_, &errors, nullptr);
  pauseAfterEmptyRead();
}

void Win32ReceiveWorker::deliver(const std::vector<Message>& messages) {
  for (const Message& message : messages) {
    // Stopped while inside the sink: nothing more is touched.
    if (!handOff([&] { sink()->onMessage(message); })) return;
  }
}

void Win32ReceiveWorker::pauseAfterEmptyRead() {
  // Example: starting from 0, the pauses are 10, then 20, and so on; 640 doubles to 1280, which is
  // capped at 1000.
  nextPauseMs_ = nextPauseMs_ == 0 ? kFirstPauseMs : std::min(nextPauseMs_ * 2, kLongestPauseMs);
  pauseMs_ = nextPauseMs_;
}

void Win32ReceiveWorker::pause() {
  // A request is answered at once: the pause that empty reads have grown must not delay it.
  const std::array<HANDLE, 2> events{wakeEvent_.get(), requestSent_};
  const DWORD count = requestSent_ != nullptr ? 2 : 1;
  // Nor may it hold back a silence that falls due meanwhile.
  const DWORD waitMs = std::min(std::exchange(pauseMs_, 0), silenceTimeout());
  // A sent request resets the backoff, so if the next read is empty again, it pauses 10 ms rather
  // than the grown value.
  if (::WaitForMultipleObjects(count, events.data(), FALSE, waitMs) == WAIT_OBJECT_0 + 1) {
    nextPauseMs_ = 0;
  }
}

void Win32ReceiveWorker::wake() {
  ::SetEvent(wakeEvent_.get());
}

}  // namespace z3mq
