/*
 * Runs a simulated printer on the master end of a pseudo-terminal from a background thread, so a
 * client process can open path() and talk to it. Either constructor ends in start(), which makes
 * the terminal raw, holds a slave open, creates an eventfd and starts run(). run() feeds each read
 * to the printer under the mutex, records the bytes, notifies waiters and writes the answers back.
 * The destructor signals the eventfd and joins the thread. The query and wait methods share the
 * same mutex and condition variable, and each wait is bounded by kBound.
 */
#include "cli/served_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace z3mq::testing {
namespace {

// Scans every event in the printer's log, so it is true once any PrinterReset has been recorded.
bool resetSeen(const SimulatedPrinter& printer) {
  return std::any_of(printer.events().begin(), printer.events().end(), [](const SimEvent& event) {
    return event.kind == SimEventKind::PrinterReset;
  });
}

}  // namespace

ServedPrinter::ServedPrinter(SimOptions options) : printer_(std::move(options)) {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return;
  }
  ::close(slave);
  ownedMaster_.reset(master);
  start(master);
}

ServedPrinter::ServedPrinter(SimOptions options, int masterFd) : printer_(std::move(options)) {
  start(masterFd);
}

void ServedPrinter::start(int masterFd) {
  master_ = masterFd;
  termios raw{};
  ::tcgetattr(master_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(master_, TCSANOW, &raw);
  path_ = ::ptsname(master_);
  keepAlive_.reset(::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  wake_.reset(::eventfd(0, EFD_CLOEXEC));
  thread_ = std::thread([this] { run(); });
}

ServedPrinter::~ServedPrinter() {
  const std::uint64_t one = 1;
  if (::write(wake_.get(), &one, sizeof one) < 0) ADD_FAILURE() << "cannot stop the printer";
  if (thread_.joinable()) thread_.join();
}

void ServedPrinter::run() {
  pollfd fds[2] = {{wake_.get(), POLLIN, 0}, {master_, POLLIN, 0}};
  // The loop ends when the eventfd becomes readable, which the destructor triggers, or when poll
  // fails.
  while (::poll(fds, 2, -1) >= 0 && fds[0].revents == 0) {
    if ((fds[1].revents & POLLIN) == 0) continue;
    std::uint8_t chunk[512];
    const ssize_t count = ::read(master_, chunk, sizeof chunk);
    // A failed or empty read is skipped, and polling goes on.
    if (count <= 0) continue;
    std::vector<SimWrite> writes;
    {
      std::lock_guard lock(mutex_);
      received_.insert(received_.end(), chunk, chunk + count);
      // While another printer waits to take over, the bytes go one at a time: all that follows
      // the reset is the other printer's, even when it came in the same read.
      std::span<const std::uint8_t> bytes(chunk, static_cast<std::size_t>(count));
      while (!bytes.empty()) {
        // For example, if a 20-byte read arrives while next_ is set, it is fed as 20 one-byte
        // steps. If the reset completes at byte 8, the remaining 12 bytes reach the replacement
        // printer.
        const std::size_t step = next_ ? 1 : bytes.size();
        const std::vector<SimWrite> answers = printer_.feed(bytes.first(step));
        writes.insert(writes.end(), answers.begin(), answers.end());
        bytes = bytes.subspan(step);
        if (next_ && resetSeen(printer_)) {
          printer_ = SimulatedPrinter(std::move(*next_));
          next_.reset();
        }
      }
      // Wakes waitForBytes and waitUntil so they recheck their predicates against the new state.
      changed_.notify_all();
    }
    // The answers are written after the lock is released, so waits and inspect() are not held up
    // by the write to the client.
    for (const SimWrite& write : writes) {
      if (::write(master_, write.data(), write.size()) != static_cast<ssize_t>(write.size())) {
        ADD_FAILURE() << "short write to the client";
      }
    }
  }
}

std::vector<std::uint8_t> ServedPrinter::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

bool ServedPrinter::waitForBytes(std::size_t count) {
  std::unique_lock lock(mutex_);
  // Returns false if the count is not reached within kBound.
  return changed_.wait_for(lock, kBound, [&] { return received_.size() >= count; });
}

bool ServedPrinter::waitUntil(const std::function<bool(const SimulatedPrinter&)>& condition) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kBound, [&] { return condition(printer_); });
}

void ServedPrinter::replaceAtReset(SimOptions next) {
  std::lock_guard lock(mutex_);
  next_ = std::move(next);
}

void ServedPrinter::inspect(const std::function<void(const SimulatedPrinter&)>& look) {
  std::lock_guard lock(mutex_);
  // look runs while the non-recursive mutex is held, so it must not call members that lock it.
  look(printer_);
}

}  // namespace z3mq::testing
