/*
 * Runs the receive loop of an open channel. step polls the wake eventfd and the device. readDevice
 * reads, feeds the silence watch, and backs off after a failure. deliver passes each framed
 * message to the sink through handOff. The back-off fields and deviceGone_ are used only on the
 * worker thread. wake, called from another thread, only writes the eventfd, which makes poll
 * return so that step can see stopRequested.
 */
#include "link/linux/receive_worker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

namespace z3mq {

ReceiveWorker::ReceiveWorker(int deviceFd, PrinterSession& session, StreamFramer& framer,
                             MessageSink* sink, Diagnostics diagnostics, DeviceIo& io)
    : ReceivingWorker(kStopTimeout, diagnostics, sink),
      deviceFd_(deviceFd),
      deviceIsTty_(::isatty(deviceFd) == 1),
      session_(session),
      silence_(framer),
      diagnostics_(std::move(diagnostics)),
      io_(io),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReceiveWorker::~ReceiveWorker() {
  stop();
}

int ReceiveWorker::pollTimeout() const {
  const auto now = SilenceWatch::Clock::now();
  // With no silence deadline and no back-off, the result is -1, a wait without limit.
  auto timeout = silence_.timeLeft(now);
  if (backingOff_) {
    const auto backOffLeft =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(backOffEnds_ - now),
                 std::chrono::milliseconds{0});
    // The earlier deadline wins: for example, 40 ms of silence left and 10 ms of back-off give 10.
    timeout = timeout ? std::min(*timeout, backOffLeft) : backOffLeft;
  }
  return timeout ? static_cast<int>(timeout->count()) : -1;
}

int ReceiveWorker::step() {
  if (stopRequested()) return 0;
  // poll ignores an entry whose fd is negative. A gone or backing-off device is therefore not
  // watched, while wake-ups still are.
  const bool watchDevice = !deviceGone_ && !backingOff_;
  std::array<pollfd, 2> fds{
      {{wakeFd_.get(), POLLIN, 0}, {watchDevice ? deviceFd_ : -1, POLLIN, 0}}};
  const int ready = ::poll(fds.data(), fds.size(), pollTimeout());
  // When poll fails, this step ends with nothing read.
  if (ready < 0) return 0;
  if (fds[0].revents & POLLIN) {
    std::uint64_t count;
    // The counter is drained so that the next poll does not return at once.
    [[maybe_unused]] const ssize_t drained = ::read(wakeFd_.get(), &count, sizeof count);
  }
  if (ready == 0) {
    // Either time-out may have passed: the back-off's or the silence's.
    const auto now = SilenceWatch::Clock::now();
    if (backingOff_ && now >= backOffEnds_) backingOff_ = false;
    deliver(silence_.expire(now));
    return 0;
  }
  if (fds[1].revents != 0) readDevice(fds[1].revents);
  return 0;
}

void ReceiveWorker::readDevice(short events) {
  std::array<std::uint8_t, 4096> chunk;
  const ssize_t n = io_.read(deviceFd_, chunk.data(), chunk.size());
  // errno is captured at once, before later calls can change it.
  const int error = errno;
  // Any outcome of the read clears responsePending.
  session_.responsePending = 0;
  if (n > 0) {
    // A read that returns data ends the run of failures, so the next failure backs off 1 ms again.
    backOff_ = std::chrono::milliseconds{0};
    deliver(silence_.feed(std::span(chunk.data(), static_cast<std::size_t>(n)),
                          SilenceWatch::Clock::now()));
    return;
  }
  if (hungUp(events, n, error)) {
    endReading();
    return;
  }
  // A printer-class node reads 0 for an empty USB packet and goes on.
  if (n == 0 || error == EAGAIN || error == EINTR) return;
  // Starting from 0, doubling gives 0, which is clamped up to 1 ms. It then goes 2, 4 … 64 ms, and
  // 128 is clamped to 100.
  backOff_ = std::clamp(backOff_ * 2, kFirstBackOff, kLongestBackOff);
  backingOff_ = true;
  backOffEnds_ = SilenceWatch::Clock::now() + backOff_;
}

bool ReceiveWorker::hungUp(short events, ssize_t n, int error) const {
  if ((events & (POLLHUP | POLLNVAL)) != 0) return true;
  // A tty that reads 0 bytes after poll said readable has been hung up.
  if (n == 0 && deviceIsTty_) return true;
  if (n < 0 && (error == ENODEV || error == ENXIO)) return true;
  // An error condition on a node that udev has already removed.
  struct stat node {};
  // An st_nlink of 0 means the node's name has been removed from the filesystem.
  return (events & POLLERR) != 0 && ::fstat(deviceFd_, &node) == 0 && node.st_nlink == 0;
}

void ReceiveWorker::endReading() {
  deviceGone_ = true;
  const std::string text = "the printer hung up (" + session_.devicePath + "); no longer reading";
  if (diagnostics_) diagnostics_(text);
  // deviceGone_ keeps the device out of later polls, so the hang-up is reported only once.
  handOff([&] { sink()->onReceiveEnded(text); });
}

void ReceiveWorker::deliver(const std::vector<Message>& messages) {
  for (const Message& message : messages) {
    // Delivery stops at the first message that handOff refuses; the rest of the batch is not
    // delivered.
    if (!handOff([&] { sink()->onMessage(message); })) return;
  }
}

void ReceiveWorker::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_.get(), &one, sizeof one);
}

}  // namespace z3mq
