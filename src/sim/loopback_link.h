#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "link/diagnostics.h"
#include "link/link.h"
#include "link/printer_models.h"
#include "link/receiving.h"
#include "link/stream_framer.h"

namespace z3mq {

// Declared only: the simulator's headers bring in both families' item lists, which must not meet
// the window's headers in one file.
class SimulatedPrinter;
struct SimOptions;

// A simulated printer served in-process, behind the same stream framer, receive worker and
// hand-off to the sink that a real channel has: what the host writes is fed to the printer at
// once; what the printer writes, at once or when its delays fall due by the real clock, reaches
// the sink as a device's reads would. For demo mode where there are no pseudo-terminals, and for
// tests of the whole window without a platform.
//
// open() fills the session as discovery would for the model given; a printer that has vanished
// is not found. open(), close() and the destructor run on one thread (the UI thread); write(),
// act() and inspect() may be called from any thread. The sink must outlive the open channel.
// close() is bounded and never waits for a worker that waits for the closing thread, as on the
// real channels.
class LoopbackLink final : public Link {
 public:
  // The printer's family and link kind are the model's, whatever the options say.
  LoopbackLink(const PrinterModel& model, const SimOptions& options, Diagnostics diagnostics = {});
  ~LoopbackLink() override;
  LoopbackLink(const LoopbackLink&) = delete;
  LoopbackLink& operator=(const LoopbackLink&) = delete;

  int open() override;
  int close() override;
  bool portValid() const override;
  // False while closed, once the printer has vanished, and when it has stopped reading before
  // taking the whole request (at once: nothing will ever make room).
  bool write(std::span<const std::uint8_t> bytes) override;
  // The printer takes what it reads as it is written, so nothing written is ever left pending;
  // false while closed and once the printer has vanished.
  bool drain() override;

  // Runs action on the printer (a report it sends on its own, say); the writes it returns reach
  // the host like answers.
  void act(const std::function<std::vector<std::vector<std::uint8_t>>(SimulatedPrinter&)>& action);
  // Looks at the printer (its events, its state) while nothing else touches it.
  void inspect(const std::function<void(const SimulatedPrinter&)>& look) const;

  // How often the receive worker of the open channel has woken from waiting; 0 while closed.
  // The idle cost of a connected window, measured.
  std::uint64_t workerWakeUps() const;

 private:
  struct Wire;
  class Worker;

  const PrinterModel& model_;
  const std::string path_;
  const Diagnostics diagnostics_;
  const std::unique_ptr<Wire> wire_;
  StreamFramer framer_;
  std::unique_ptr<Worker> worker_;
  EndingWorkers ending_;
};

}  // namespace z3mq
