#include "cli/printer_channel.h"

#include "cli/cli_error.h"
#include "cli/message_description.h"
#include "cli/printer_progress.h"
#include "cli/trace.h"

namespace z3mq {

PrinterChannel::PrinterChannel(Link& link, Trace* trace) : link_(link), trace_(trace) {
  link_.setMessageSink(this);
}

void PrinterChannel::send(std::span<const std::uint8_t> bytes, bool expectsAnswer) {
  const bool sent = expectsAnswer ? sendExpectingAnswer(link_, bytes) : link_.write(bytes);
  if (!sent) {
    writeFailed_ = true;
    // Nothing after it may go out, and nothing may be reported as sent.
    throw CliError(ExitCode::NoAnswer, "the printer did not take the " + describeSent(bytes) +
                                           " (write failed or timed out)");
  }
  if (trace_ != nullptr) trace_->sent(bytes);
}

std::optional<Message> PrinterChannel::next(MessageKind kind, Deadline deadline) {
  std::unique_lock lock(mutex_);
  while (true) {
    while (!received_.empty()) {
      Message message = std::move(received_.front());
      received_.pop_front();
      if (message.kind == kind) return message;
    }
    if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout && received_.empty()) {
      return std::nullopt;
    }
  }
}

bool PrinterChannel::reopen() {
  if (!reopen_) return false;
  const bool opened = reopen_();
  std::lock_guard lock(mutex_);
  received_.clear();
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

void PrinterChannel::onMessage(const Message& message) {
  if (trace_ != nullptr) trace_->received(message);
  std::lock_guard lock(mutex_);
  if (message.kind == MessageKind::AuxReport && auxReportHandler_) {
    auxReportHandler_(message);
    return;
  }
  heard_ = heard_ || message.kind != MessageKind::AuxReport;
  received_.push_back(message);
  arrived_.notify_all();
}

}  // namespace z3mq
