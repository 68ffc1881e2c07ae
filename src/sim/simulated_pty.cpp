/*
 * Opens a pseudo-terminal in raw mode and runs a SimulatedPrinter behind its master end, giving
 * the caller the slave path to open as a printer's port. openRawPty gets the master, grants and
 * unlocks it, opens the slave by name and makes it raw. startSimulatedPrinterOnPty hands the
 * master descriptor to a PtyPrinter and the slave descriptor to the SimulatedPty handle. When the
 * handle is destroyed, it stops the printer and then closes the slave.
 */
#include "sim/simulated_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace z3mq {

namespace {

// errno is read here, so this must be called straight after the failing call, before anything else
// can change errno.
[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

RawPty openRawPty() {
  RawPty pty;
  // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal.
  pty.master.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!pty.master.valid()) fail("posix_openpt");
  if (::grantpt(pty.master.get()) != 0) fail("grantpt");
  if (::unlockpt(pty.master.get()) != 0) fail("unlockpt");
  std::array<char, 128> name{};
  if (::ptsname_r(pty.master.get(), name.data(), name.size()) != 0) fail("ptsname_r");
  pty.slavePath = name.data();
  pty.slave.reset(::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!pty.slave.valid()) fail("open pty slave");
  // Printer bytes are binary: no echo, no line editing, no signals from control characters.
  termios raw{};
  if (::tcgetattr(pty.slave.get(), &raw) != 0) fail("tcgetattr");
  ::cfmakeraw(&raw);
  if (::tcsetattr(pty.slave.get(), TCSANOW, &raw) != 0) fail("tcsetattr");
  return pty;
}

SimulatedPty::SimulatedPty(std::string slavePath, int keepAliveFd,
                           std::unique_ptr<PtyPrinter> printer)
    : slavePath_(std::move(slavePath)), keepAliveFd_(keepAliveFd), printer_(std::move(printer)) {}

SimulatedPty::~SimulatedPty() {
  // The printer is stopped first, so it is no longer serving when the slave it relies on for a
  // hang-up-free master is closed.
  stop();
  ::close(keepAliveFd_);
}

void SimulatedPty::stop() {
  printer_->stop();
}

std::unique_ptr<SimulatedPty> startSimulatedPrinterOnPty(const SimOptions& options,
                                                         PtyPrinter::EventObserver onEvent) {
  RawPty pty = openRawPty();
  // The master is released to the PtyPrinter. The slave is only lent by get() here, and the next
  // statement releases that same descriptor to the handle.
  auto printer = std::make_unique<PtyPrinter>(SimulatedPrinter(options), pty.master.release(),
                                              std::move(onEvent), pty.slave.get());
  return std::make_unique<SimulatedPty>(pty.slavePath, pty.slave.release(), std::move(printer));
}

}  // namespace z3mq
