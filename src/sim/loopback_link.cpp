#include "sim/loopback_link.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>

#include "link/receiving.h"
#include "link/silence_watch.h"
#include "link/worker_thread.h"
#include "sim/simulated_printer.h"

namespace z3mq {

namespace {

using SteadyClock = std::chrono::steady_clock;

SimOptions optionsFor(const PrinterModel& model, SimOptions options) {
  options.family = model.family;
  options.linkKind = model.linkKind;
  return options;
}

}  // namespace

// What the host side and the worker share: the printer, with its clock running in real time from
// construction, and what it has written that the host has not read yet.
struct LoopbackLink::Wire {
  explicit Wire(const SimOptions& options)
      : printer(options), readBudget(options.faults.stopReadingAfter), start(SteadyClock::now()) {}

  SteadyClock::time_point timeOn(SimTime printerTime) const { return start + printerTime; }

  // Moves the printer's clock to now one due time after another, so that each write keeps the
  // moment it left even when the worker wakes late: a silence between two writes stays a silence.
  void takeDueLocked() {
    const auto elapsed = std::chrono::duration_cast<SimTime>(SteadyClock::now() - start);
    for (auto due = printer.nextDue(); due && *due <= elapsed; due = printer.nextDue()) {
      const SimTime at = std::max(*due, printer.now());
      appendLocked(printer.advanceTo(at));
    }
    appendLocked(printer.advanceTo(std::max(elapsed, printer.now())));
  }
  // Writes the printer makes at its clock's present moment.
  void appendLocked(std::vector<SimWrite> writes) {
    for (SimWrite& write : writes) {
      if (!write.empty()) unread.push_back({timeOn(printer.now()), std::move(write)});
    }
  }

  mutable std::mutex mutex;
  std::condition_variable changed;
  SimulatedPrinter printer;
  std::optional<std::size_t> readBudget;  // bytes the printer still reads before it stops
  struct TimedWrite {
    SteadyClock::time_point at;
    SimWrite bytes;
  };
  std::deque<TimedWrite> unread;
  bool open = false;
  // Set from outside the worker: the printer may hold back a write due earlier than the worker
  // knew.
  bool poked = false;
  const SteadyClock::time_point start;
};

// The receive worker of an open loopback channel. Each step waits on the wire's condition until
// the printer has written, its next held-back write falls due, the host wrote, or the worker is
// woken to stop; while nothing is being gathered and nothing is held back it waits without a
// time-out, so a silent printer costs no wake-ups. Complete messages go to the sink, which may
// wait for the UI thread; a vanished printer is reported once, as a device that hung up.
class LoopbackLink::Worker final : public ReceivingWorker {
 public:
  static constexpr std::chrono::milliseconds kStopTimeout{1001};

  Worker(Wire& wire, PrinterSession& session, StreamFramer& framer, MessageSink* sink,
         Diagnostics diagnostics)
      : ReceivingWorker(kStopTimeout, diagnostics, sink),
        wire_(wire),
        session_(session),
        silence_(framer),
        diagnostics_(std::move(diagnostics)) {}
  ~Worker() override { stop(); }

  std::uint64_t wakeUps() const { return wakeUps_.load(std::memory_order_relaxed); }

 protected:
  int step() override {
    if (stopRequested()) return 0;
    std::vector<Wire::TimedWrite> arrived;
    bool vanished = false;
    {
      std::unique_lock lock(wire_.mutex);
      wire_.takeDueLocked();
      if (!readyLocked()) {
        waitLocked(lock);
        wire_.takeDueLocked();
      }
      wire_.poked = false;
      woken_ = false;
      std::move(wire_.unread.begin(), wire_.unread.end(), std::back_inserter(arrived));
      wire_.unread.clear();
      vanished = wire_.printer.vanished();
    }
    if (!arrived.empty()) {
      session_.responsePending = 0;
      for (const Wire::TimedWrite& write : arrived) {
        // Writes keep the moment they left: a silence between two of them stays a silence.
        if (!deliver(silence_.expire(write.at))) return 0;
        if (!deliver(silence_.feed(write.bytes, write.at))) return 0;
      }
    } else if (!deliver(silence_.expire(SteadyClock::now()))) {
      return 0;
    }
    if (vanished && !ended_) endReading();
    return 0;
  }

  void wake() override {
    woken_ = true;
    std::lock_guard lock(wire_.mutex);
    wire_.changed.notify_all();
  }

 private:
  bool readyLocked() const { return !wire_.unread.empty() || wire_.poked || woken_; }

  void waitLocked(std::unique_lock<std::mutex>& lock) {
    std::optional<SteadyClock::time_point> deadline;
    if (const auto due = wire_.printer.nextDue()) deadline = wire_.timeOn(*due);
    if (const auto silenceEnds = silence_.due()) {
      deadline = deadline ? std::min(*deadline, *silenceEnds) : *silenceEnds;
    }
    const auto ready = [this] { return readyLocked(); };
    if (deadline) {
      wire_.changed.wait_until(lock, *deadline, ready);
    } else {
      wire_.changed.wait(lock, ready);
    }
    wakeUps_.fetch_add(1, std::memory_order_relaxed);
  }

  void endReading() {
    ended_ = true;
    const std::string text = "the printer hung up (" + session_.devicePath + "); no longer reading";
    if (diagnostics_) diagnostics_(text);
    handOff([&] { sink()->onReceiveEnded(text); });
  }

  bool deliver(const std::vector<Message>& messages) {
    for (const Message& message : messages) {
      if (!handOff([&] { sink()->onMessage(message); })) return false;
    }
    return true;
  }

  Wire& wire_;
  PrinterSession& session_;
  SilenceWatch silence_;
  const Diagnostics diagnostics_;

  std::atomic<bool> woken_ = false;  // read under the wire's mutex
  std::atomic<std::uint64_t> wakeUps_ = 0;

  // Worker thread only.
  bool ended_ = false;
};

LoopbackLink::LoopbackLink(const PrinterModel& model, const SimOptions& options,
                           Diagnostics diagnostics)
    : model_(model),
      path_(usbInterfaceName(model.vendorId, model.productId, "LOOPBACK")),
      diagnostics_(std::move(diagnostics)),
      wire_(std::make_unique<Wire>(optionsFor(model, options))) {}

LoopbackLink::~LoopbackLink() {
  // A handler that was running when the link closed has returned by now: the workers set aside
  // are joined with the link.
  close();
}

int LoopbackLink::open() {
  if (session().opened) return 1;
  {
    std::lock_guard lock(wire_->mutex);
    // Discovery does not find a printer that has gone.
    if (wire_->printer.vanished()) return 0;
    // What it wrote while nobody had the channel open is lost, as on a real device.
    wire_->takeDueLocked();
    wire_->unread.clear();
    wire_->poked = false;
  }
  session().devicePath = path_;
  session().deviceModel = &model_;
  session().family = model_.family;
  session().linkKind = model_.linkKind;
  ending_.joinEnded();
  framer_.reset();
  auto worker = std::make_unique<Worker>(*wire_, session(), framer_, sink(), diagnostics_);
  if (!startReceiving(*worker, sink())) return 0;
  {
    std::lock_guard lock(wire_->mutex);
    wire_->open = true;
  }
  worker_ = std::move(worker);
  session().opened = 1;
  return 1;
}

int LoopbackLink::close() {
  if (!session().opened) return 1;
  stopAccepting(sink());
  {
    std::lock_guard lock(wire_->mutex);
    wire_->open = false;
    wire_->unread.clear();
  }
  ending_.retire(std::move(worker_), sink());
  session().opened = 0;
  return 0;
}

bool LoopbackLink::portValid() const {
  std::lock_guard lock(wire_->mutex);
  return wire_->open;
}

bool LoopbackLink::write(std::span<const std::uint8_t> bytes) {
  std::size_t taken = 0;
  {
    std::lock_guard lock(wire_->mutex);
    if (!wire_->open || wire_->printer.vanished()) return false;
    taken = std::min(bytes.size(), wire_->readBudget.value_or(bytes.size()));
    if (wire_->readBudget) *wire_->readBudget -= taken;
    // The printer's clock stood at the last wake-up; an answer's delay counts from the request.
    wire_->takeDueLocked();
    wire_->appendLocked(wire_->printer.feed(bytes.first(taken)));
    wire_->poked = true;
  }
  wire_->changed.notify_all();
  return taken == bytes.size();
}

void LoopbackLink::act(
    const std::function<std::vector<std::vector<std::uint8_t>>(SimulatedPrinter&)>& action) {
  {
    std::lock_guard lock(wire_->mutex);
    wire_->takeDueLocked();
    wire_->appendLocked(action(wire_->printer));
    wire_->poked = true;
  }
  wire_->changed.notify_all();
}

void LoopbackLink::inspect(const std::function<void(const SimulatedPrinter&)>& look) const {
  std::lock_guard lock(wire_->mutex);
  look(wire_->printer);
}

std::uint64_t LoopbackLink::workerWakeUps() const {
  return worker_ ? worker_->wakeUps() : 0;
}

}  // namespace z3mq
