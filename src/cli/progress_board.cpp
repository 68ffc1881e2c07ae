/*
 * Keeps one status line per printer (device, name, step) and shows them on standard error in the
 * chosen view. Every public method takes the one mutex, so printer threads and the run's own
 * output never interleave. In the Live view the lines are drawn as a block; each change or print
 * first erases the block by moving the cursor up by the rows drawn, then draws it again below. The
 * Lines view writes one line per step instead, and None writes nothing.
 */
#include "cli/progress_board.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace z3mq {
namespace {

// Lines longer than the terminal are cut rather than wrapped, so that each printer keeps one
// line and moving up by the number of printers finds the top of the view again.
constexpr std::string_view kNoWrap = "\x1b[?7l";
constexpr std::string_view kWrap = "\x1b[?7h";
constexpr std::string_view kClearLine = "\x1b[2K";
constexpr std::string_view kClearBelow = "\x1b[J";

// Moves the cursor up `count` rows and back to the first column: for 3 drawn rows it gives ESC[3A
// then a carriage return, the top of the block.
std::string linesUp(std::size_t count) {
  return "\x1b[" + std::to_string(count) + "A\r";
}

}  // namespace

ProgressBoard::ProgressBoard(std::ostream& err, View view, std::vector<std::string> devices,
                             std::vector<std::string> printers)
    : err_(err), view_(view) {
  // Devices and printers are paired by index, so `printers` must hold at least as many entries as
  // `devices`; each printer starts at the step "waiting".
  for (std::size_t i = 0; i < devices.size(); ++i) {
    printers_.push_back({std::move(devices[i]), std::move(printers[i]), "waiting"});
  }
  // Draws the first block at once in the Live view; the other views show nothing until a step
  // arrives.
  std::lock_guard lock(mutex_);
  drawLocked();
}

void ProgressBoard::identified(std::size_t printer, const std::string& name) {
  std::lock_guard lock(mutex_);
  // The name is only stored, not drawn: it shows at the next step or print.
  printers_[printer].name = name;
}

void ProgressBoard::step(std::size_t printer, const std::string& step) {
  std::lock_guard lock(mutex_);
  printers_[printer].step = step;
  changedLocked(printer);
}

void ProgressBoard::print(const std::function<void()>& print) {
  std::lock_guard lock(mutex_);
  // Erasing first lets the run's output appear where the block stood, and flushing standard output
  // makes that text land before the block is drawn again on `err_`.
  eraseLocked();
  print();
  std::cout << std::flush;
  drawLocked();
}

std::string ProgressBoard::lineLocked(std::size_t printer) const {
  const Printer& p = printers_[printer];
  return p.device + " " + p.name + ": " + p.step;
}

void ProgressBoard::changedLocked(std::size_t printer) {
  // Lines writes only the changed printer's line; Live erases and redraws the whole block.
  if (view_ == View::Lines) err_ << lineLocked(printer) << std::endl;
  if (view_ != View::Live) return;
  eraseLocked();
  drawLocked();
}

void ProgressBoard::drawLocked() {
  if (view_ != View::Live) return;
  // With wrapping off, each printer takes exactly one screen row, so `drawn_` matches the rows on
  // screen.
  std::string screen(kNoWrap);
  for (std::size_t i = 0; i < printers_.size(); ++i) {
    screen += std::string(kClearLine) + lineLocked(i) + "\n";
  }
  screen += kWrap;
  err_ << screen << std::flush;
  // Records how many rows to move up on the next erase.
  drawn_ = printers_.size();
}

void ProgressBoard::eraseLocked() {
  // With nothing drawn there is nothing to move over, and moving up by 0 could still move the
  // cursor.
  if (view_ != View::Live || drawn_ == 0) return;
  err_ << linesUp(drawn_) << kClearBelow << std::flush;
  drawn_ = 0;
}

ProgressBoard::View progressView(bool quiet) {
  if (quiet) return ProgressBoard::View::None;
#ifdef _WIN32
  // The console takes escape sequences only once asked to; lines read well there too.
  return ProgressBoard::View::Lines;
#else
  const char* term = std::getenv("TERM");
  // An unset TERM or "dumb" means escape sequences are not understood; Live also needs standard
  // error to be a terminal.
  const bool dumb = term == nullptr || std::string_view(term) == "dumb";
  return ::isatty(STDERR_FILENO) == 1 && !dumb ? ProgressBoard::View::Live
                                               : ProgressBoard::View::Lines;
#endif
}

}  // namespace z3mq
