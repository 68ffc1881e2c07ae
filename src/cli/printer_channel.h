#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/link.h"
#include "link/message.h"

namespace z3mq {

class PrinterProgress;
class Trace;

using Deadline = std::chrono::steady_clock::time_point;

// The client's side of an open link: writes requests (traced) and hands the main thread the
// messages that the receive worker delivers, in order, with a bounded wait.
class PrinterChannel final : public MessageSink {
 public:
  // Becomes the link's message sink; set up before the link opens.
  explicit PrinterChannel(Link& link, Trace* trace = nullptr);
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  Link& link() { return link_; }

  // One write of the whole request; an answer is then pending when expectsAnswer is set. Throws
  // CliError naming the request: NoAnswer when the printer did not take it all, PrinterGone when
  // it has gone away, Interrupted (before anything of it is written) after Ctrl-C.
  void send(std::span<const std::uint8_t> bytes, bool expectsAnswer);

  // Waits this long after the open, as printers want, but no longer once the printer has gone or
  // Ctrl-C was pressed: the next request then says so at once.
  void settle(std::chrono::milliseconds span);

  // The next received message of this kind, or nullopt when none has come by the deadline.
  // Messages of other kinds received before it are passed over. Throws CliError(PrinterGone) as
  // soon as the link reports that the printer went away, and CliError(Interrupted) after Ctrl-C,
  // each naming the request whose answer was awaited.
  std::optional<Message> next(MessageKind kind, Deadline deadline);

  // The requests taken whole by the printer so far, described, in order.
  const std::vector<std::string>& sent() const { return sent_; }

  // Closes the link and opens the same printer again, as after a reset that made it
  // re-enumerate; false when it cannot be opened now. Messages not yet taken are dropped.
  bool reopen();
  // How to open the printer again; set by whoever opened it.
  void setReopen(std::function<bool()> reopen) { reopen_ = std::move(reopen); }

  // Auxiliary reports go here, on the receive worker, instead of being queued.
  void setAuxReportHandler(std::function<void(const Message&)> handler);

  // Whether any message other than an auxiliary report has come from the printer.
  bool heardFromPrinter();
  // Whether a request could not be sent: then the printer's silence says nothing about its family.
  bool writeFailed() const { return writeFailed_; }

  // Tells whoever shows the command's progress, if anyone does.
  void setProgress(PrinterProgress* progress) { progress_ = progress; }
  void identified(const std::string& printer);
  void step(const std::string& step);

  void onMessage(const Message& message) override;
  void onReceiveEnded(std::string_view text) override;

 private:
  Link& link_;
  Trace* const trace_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Message> received_;
  bool heard_ = false;
  bool gone_ = false;  // the link reported a hang-up; nothing more will come
  std::vector<std::string> sent_;
  bool writeFailed_ = false;
  std::function<void(const Message&)> auxReportHandler_;
  std::function<bool()> reopen_;
  PrinterProgress* progress_ = nullptr;
};

}  // namespace z3mq
