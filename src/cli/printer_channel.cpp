/*
 * Sends requests over the link on the calling thread and collects what the link's receive worker
 * delivers through onMessage and onReceiveEnded. Both sides share received_, gone_ and heard_
 * under mutex_, and arrived_ wakes the waiting thread. send records each request that was taken
 * whole in sent_, which next and the errors use to name what was awaited. next, settle and the
 * failure path of send wait in bounded slices, so that a hang-up or Ctrl-C is seen.
 */
#include "cli/printer_channel.h"

#include <algorithm>

#include "cli/cli_error.h"
#include "cli/message_description.h"
#include "cli/printer_progress.h"
#include "cli/trace.h"
#include "link/interruption.h"

namespace z3mq {
namespace {

// A write that fails because the printer hung up, and the link's report of the hang-up, come on
// two threads: the report is awaited this long before the failure counts as a refusal.
constexpr std::chrono::milliseconds kHangUpReportBound{200};
// Ctrl-C cannot wake a waiting thread, so waits look for it this often.
constexpr std::chrono::milliseconds kInterruptLook{50};

[[noreturn]] void wentAway(const std::string& step) {
  throw CliError(ExitCode::PrinterGone, "the printer went away while " + step);
}

}  // namespace

PrinterChannel::PrinterChannel(Link& link, Trace* trace) : link_(link), trace_(trace) {
  link_.setMessageSink(this);
}

void PrinterChannel::send(std::span<const std::uint8_t> bytes, bool expectsAnswer,
                          TakenProof proof) {
  // Described before the write, so that every error can name the request.
  const std::string what = describeSent(bytes);
  if (interruptRequested()) {
    throw CliError(ExitCode::Interrupted, "interrupted before sending the " + what);
  }
  // Checked under the lock, so that once the hang-up is known nothing more is written.
  if (std::lock_guard lock(mutex_); gone_) wentAway("sending the " + what);
  // TakenProof::Drain writes through sendUnawaited, and any other proof through sendBytes.
  const bool sent = proof == TakenProof::Drain ? sendUnawaited(link_, bytes, expectsAnswer)
                                               : sendBytes(link_, bytes, expectsAnswer);
  if (!sent) {
    writeFailed_ = true;
    std::unique_lock lock(mutex_);
    // The hang-up report may still be on its way from the receive worker. If it comes within 200
    // ms, the failure is PrinterGone; otherwise it is NoAnswer.
    if (arrived_.wait_for(lock, kHangUpReportBound, [this] { return gone_; })) {
      wentAway("sending the " + what);
    }
    // Nothing after it may go out, and nothing may be reported as sent.
    throw CliError(ExitCode::NoAnswer,
                   "the printer did not take the " + what + " (write failed or timed out)");
  }
  // Only requests that were written whole are traced and added to sent_.
  if (trace_ != nullptr) trace_->sent(bytes);
  sent_.push_back(what);
}

std::optional<Message> PrinterChannel::next(MessageKind kind, Deadline deadline) {
  const auto step = [this] {
    return sent_.empty() ? std::string("waiting for the printer")
                         : "waiting for the answer to the " + sent_.back();
  };
  std::unique_lock lock(mutex_);
  while (true) {
    // Queued messages of other kinds are popped and dropped, not kept for a later call.
    while (!received_.empty()) {
      Message message = std::move(received_.front());
      received_.pop_front();
      if (message.kind == kind) return message;
    }
    // Checked only once the queue is empty, so messages that came before the hang-up are still
    // returned.
    if (gone_) wentAway(step());
    if (interruptRequested()) throw CliError(ExitCode::Interrupted, "interrupted while " + step());
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::nullopt;
    // Sleeps at most 50 ms at a time so that Ctrl-C is noticed: a deadline 120 ms away is waited
    // out as 50, 50 and 20 ms.
    arrived_.wait_until(lock, std::min(deadline, now + kInterruptLook));
  }
}

void PrinterChannel::settle(std::chrono::milliseconds span) {
  const Deadline end = std::chrono::steady_clock::now() + span;
  std::unique_lock lock(mutex_);
  while (!gone_ && !interruptRequested()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    arrived_.wait_until(lock, std::min(end, now + kInterruptLook));
  }
}

bool PrinterChannel::reopen() {
  if (!reopen_) return false;
  // The reopen function runs without mutex_ held.
  const bool opened = reopen_();
  std::lock_guard lock(mutex_);
  received_.clear();
  // A successful open clears the hang-up, and a failed one leaves gone_ as it was.
  gone_ = !opened && gone_;
  return opened;
}

void PrinterChannel::setAuxReportHandler(std::function<void(const Message&)> handler) {
  std::lock_guard lock(mutex_);
  auxReportHandler_ = std::move(handler);
}

bool PrinterChannel::heardFromPrinter() {
  std::lock_guard lock(mutex_);
  return heard_;
}

void PrinterChannel::identified(const std::string& printer) {
  if (progress_ != nullptr) progress_->identified(printer);
}

void PrinterChannel::step(const std::string& step) {
  if (progress_ != nullptr) progress_->step(step);
}

void PrinterChannel::onReceiveEnded(std::string_view) {
  std::lock_guard lock(mutex_);
  gone_ = true;
  arrived_.notify_all();
}

void PrinterChannel::onMessage(const Message& message) {
  if (trace_ != nullptr) trace_->received(message);
  std::lock_guard lock(mutex_);
  // The handler runs on the receive worker with mutex_ held, so it must not call methods of this
  // channel that take that lock.
  if (message.kind == MessageKind::AuxReport && auxReportHandler_) {
    auxReportHandler_(message);
    return;
  }
  // Auxiliary reports never set heard_, whether they are handled or queued.
  heard_ = heard_ || message.kind != MessageKind::AuxReport;
  received_.push_back(message);
  arrived_.notify_all();
}

}  // namespace z3mq
