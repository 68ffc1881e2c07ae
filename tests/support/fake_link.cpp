/*
 * Implements a link for tests. `attach` chooses the device that `open` will find. `open` derives a
 * fake device path and model from the vendor and product IDs, and marks the session opened.
 * `write` records the bytes and queues whatever the scripted printer answers. `deliver` later
 * hands that queue to the sink. `mutex_` guards the recorded writes, the pending queue and the
 * failure countdown, so `deliver` and `receive` can run on another thread.
 */
#include "support/fake_link.h"

#include <iomanip>
#include <sstream>

#include "link/printer_models.h"

namespace z3mq {

void FakeLink::attach(std::uint16_t vendorId, std::uint16_t productId, ScriptedPrinter* printer) {
  device_ = Device{vendorId, productId, printer};
}

void FakeLink::detach() {
  device_.reset();
}

// Returns 0 when nothing is attached. std::hex stays set, but setw covers only the next output, so
// it is repeated. For example, vendor 0x1A2 and product 0x10 give "/dev/fake/01a2:0010".
int FakeLink::open() {
  if (!device_) return 0;
  PrinterSession& s = session();
  std::ostringstream path;
  path << "/dev/fake/" << std::hex << std::setfill('0') << std::setw(4) << device_->vendorId << ':'
       << std::setw(4) << device_->productId;
  s.devicePath = path.str();
  // When no model matches, family and link kind keep whatever values the session already held.
  s.deviceModel = findPrinterModel(device_->vendorId, device_->productId);
  if (s.deviceModel != nullptr) {
    s.family = s.deviceModel->family;
    s.linkKind = s.deviceModel->linkKind;
  }
  openPrinter_ = device_->printer;
  ++openCount_;
  if (sink() != nullptr) sink()->setAccepting(true);
  s.opened = 1;
  return 1;
}

int FakeLink::close() {
  // Closing a link that is not open returns 1 and does not count as a close.
  if (session().opened == 0) return 1;
  if (sink() != nullptr) sink()->setAccepting(false);
  {
    std::lock_guard lock{mutex_};
    // Answers not yet delivered are dropped, so nothing from this session reaches the sink after
    // close.
    pending_.clear();
  }
  openPrinter_ = nullptr;
  ++closeCount_;
  session().opened = 0;
  return 0;
}

bool FakeLink::portValid() const {
  return session().opened != 0;
}

void FakeLink::failWritesFrom(std::size_t writesFromNow) {
  std::lock_guard lock{mutex_};
  writesUntilFailure_ = writesFromNow;
}

bool FakeLink::write(std::span<const std::uint8_t> bytes) {
  if (!portValid()) return false;
  {
    std::lock_guard lock{mutex_};
    // The countdown fails the write when it reaches zero. With 0 the next write fails, and with 2
    // two writes pass and the third fails. It then stays at 0, so every later write fails too, and
    // a failed write is neither recorded nor answered.
    if (writesUntilFailure_ && (*writesUntilFailure_)-- == 0) {
      writesUntilFailure_ = 0;
      return false;
    }
  }
  std::vector<Message> answers;
  // The printer is asked outside the lock; only the recording and queueing below take it.
  if (openPrinter_ != nullptr) answers = openPrinter_->answer(bytes);
  std::lock_guard lock{mutex_};
  writes_.emplace_back(bytes.begin(), bytes.end());
  for (Message& answer : answers) pending_.push_back(std::move(answer));
  return true;
}

bool FakeLink::drain() {
  return portValid() && taking_;
}

void FakeLink::receive(Message message) {
  std::lock_guard lock{mutex_};
  pending_.push_back(std::move(message));
}

// Each message is taken from the queue under the lock, but the sink is called without it. The sink
// can therefore write, and the answers to that write join the queue and are delivered in this same
// loop. `bound` stops a sink and printer that keep answering each other. The loop also stops when
// no sink is set.
std::size_t FakeLink::deliver(std::size_t bound) {
  std::size_t delivered = 0;
  while (delivered < bound) {
    Message next{MessageKind::Legacy, {}};
    {
      std::lock_guard lock{mutex_};
      if (pending_.empty() || sink() == nullptr) break;
      next = std::move(pending_.front());
      pending_.pop_front();
    }
    sink()->onMessage(next);
    ++delivered;
  }
  return delivered;
}

std::vector<std::vector<std::uint8_t>> FakeLink::writes() const {
  std::lock_guard lock{mutex_};
  // Returns a copy taken under the lock, so the caller can inspect it while writes continue.
  return writes_;
}

void FakeLink::clearWrites() {
  std::lock_guard lock{mutex_};
  writes_.clear();
}

}  // namespace z3mq
