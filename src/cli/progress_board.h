#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "cli/printer_progress.h"

namespace z3mq {

// What every printer of a run is doing, on standard error while the run goes on, and the lock
// under which the run prints its own output.
class ProgressBoard {
 public:
  enum class View {
    None,   // --quiet: nothing shown
    Lines,  // one line per printer and step, for logs and pipes
    Live,   // a line per printer, updated in place, for a terminal
  };

  // A printer is first named by its device and what its USB ids tell ("/dev/ttyACM0 Q470").
  ProgressBoard(std::ostream& err, View view, std::vector<std::string> devices,
                std::vector<std::string> printers);

  void identified(std::size_t printer, const std::string& name);
  void step(std::size_t printer, const std::string& step);

  // Runs `print` (output of the run itself, on standard output or error) with the live view out
  // of its way, and draws the view again below what it printed.
  void print(const std::function<void()>& print);

  // The progress of one printer, for its command.
  class Row final : public PrinterProgress {
   public:
    Row(ProgressBoard& board, std::size_t printer) : board_(board), printer_(printer) {}
    void identified(const std::string& name) override { board_.identified(printer_, name); }
    void step(const std::string& step) override { board_.step(printer_, step); }

   private:
    ProgressBoard& board_;
    const std::size_t printer_;
  };

 private:
  struct Printer {
    std::string device;
    std::string name;
    std::string step;
  };

  std::string lineLocked(std::size_t printer) const;
  void changedLocked(std::size_t printer);
  void drawLocked();
  void eraseLocked();

  std::mutex mutex_;
  std::ostream& err_;
  const View view_;
  std::vector<Printer> printers_;
  std::size_t drawn_ = 0;  // lines of the live view on the screen
};

// Live when standard error is a terminal that takes escape sequences, lines otherwise.
ProgressBoard::View progressView(bool quiet);

}  // namespace z3mq
