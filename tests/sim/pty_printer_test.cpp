/*
 * Runs a simulated printer behind a pseudo-terminal and drives it from a Host that opens the slave
 * path as a link would. Host writes whole frames, then waits with poll against one deadline and
 * feeds each chunk it reads into a StreamFramer, so answers split across reads still come out as
 * whole messages. Each test starts its own printer with startSimulatedPrinterOnPty, often with
 * fault options such as answer delay, split writes, vanishing or a read budget. It then checks
 * what the host receives and, through inspect or act, the printer's own events. A Host can only be
 * built after the pty exists, because it opens slavePath().
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "framed/codec/frame.h"
#include "framed/codec/identity.h"
#include "link/stream_framer.h"
#include "sim/simulated_pty.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Caps every wait, so a printer that never answers fails the test instead of hanging it.
constexpr auto kBound = 5s;

// The host's end: the slave opened as a link would open it.
class Host {
 public:
  // O_NOCTTY keeps the slave from becoming the test's controlling terminal; a failed open leaves
  // fd_ negative, which ok() reports and the destructor skips.
  explicit Host(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
  ~Host() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

  void write(const std::vector<std::uint8_t>& bytes) {
    // A short or failed write fails the test; the ASSERT returns only from this method.
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Whether the printer's end takes any of these bytes now, without waiting.
  bool takesAtOnce(const std::vector<std::uint8_t>& bytes) {
    // The write is made non-blocking just for this call, so a full input queue makes it fail at
    // once instead of blocking; the old flags are restored right after.
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    ::fcntl(fd_, F_SETFL, flags);
    // A failed write (-1) and a zero-byte write both count as not taken.
    return written > 0;
  }

  // Reads until `count` messages are complete or the bound passes; counts the reads it took.
  std::vector<Message> readMessages(std::size_t count) {
    std::vector<Message> messages;
    // One deadline covers the whole loop, so each poll gets only what is left: after 4.2 s, the
    // next poll waits at most 800 ms.
    const auto deadline = Clock::now() + kBound;
    while (messages.size() < count && Clock::now() < deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd pfd{fd_, POLLIN, 0};
      // A timeout or poll error ends the loop early with fewer messages than asked; callers check
      // the size.
      if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
      std::uint8_t buffer[256];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      // End of file or a read error, for example once the printer's end closed, also ends the
      // loop.
      if (n <= 0) break;
      // Counts successful reads across every call; it is never reset.
      ++reads;
      // framer_ keeps partial bytes between calls, so a frame cut into pieces by splitSize
      // completes on a later read.
      for (Message& m : framer_.feed({buffer, static_cast<std::size_t>(n)})) {
        messages.push_back(std::move(m));
      }
    }
    return messages;
  }

  // Whether the printer's end went away within the bound.
  bool seesHangUp() {
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(std::chrono::milliseconds(kBound).count())) <= 0) {
      return false;
    }
    std::uint8_t byte;
    // A hang-up shows either as POLLHUP or as a readable descriptor whose one-byte read returns
    // end of file or an error; a real data byte counts as no hang-up.
    return (pfd.revents & POLLHUP) != 0 || ::read(fd_, &byte, 1) <= 0;
  }

  int reads = 0;

 private:
  int fd_;
  StreamFramer framer_;
};

// Shared by every test; its size also sets the byte budgets in the last test.
const std::vector<std::uint8_t> kReadModelName =
    buildFrame(LinkKind::SerialEmulate, FramedCode::ReadModelName);

TEST(PtyPrinter, AnswersReadModelNameOverARealPty) {
  SimOptions options;
  options.q470.identity.modelName = "Q470-PTY";
  const auto pty = startSimulatedPrinterOnPty(options);
  Host host(pty->slavePath());
  ASSERT_TRUE(host.ok());
  host.write(kReadModelName);
  const auto messages = host.readMessages(1);
  ASSERT_EQ(messages.size(), 1u);
  const auto frame = readFrame(messages[0].bytes);
  EXPECT_EQ(frame->code, FramedCode::ReadModelName);
  EXPECT_EQ(decodeInformationText(frame->payload), "Q470-PTY");
  pty->printer().inspect([](const SimulatedPrinter& printer) {
    EXPECT_EQ(printer.events().front(), (SimEvent{SimEventKind::Request, "ReadModelName"}));
  });
}

TEST(PtyPrinter, HonoursDelayAndSplitWrites) {
  SimOptions options;
  options.faults.answerDelay = 100ms;
  options.faults.splitSize = 4;
  const auto pty = startSimulatedPrinterOnPty(options);
  Host host(pty->slavePath());
  ASSERT_TRUE(host.ok());
  const auto sent = Clock::now();
  host.write(kReadModelName);
  EXPECT_EQ(host.readMessages(1).size(), 1u);
  // Measured from before the write, so the elapsed time includes the whole configured answerDelay.
  EXPECT_GE(Clock::now() - sent, 100ms);
}

TEST(PtyPrinter, SendsReportsOnDemand) {
  SimOptions options;
  options.family = PrinterFamily::Z3M;
  const auto pty = startSimulatedPrinterOnPty(options);
  Host host(pty->slavePath());
  ASSERT_TRUE(host.ok());
  // act lets the test make the printer send a report with no host request; it must arrive as a
  // Legacy message, not a framed one.
  pty->printer().act([](SimulatedPrinter& printer) { return printer.sendPresence(); });
  const auto messages = host.readMessages(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, MessageKind::Legacy);
}

TEST(PtyPrinter, HostSeesTheDeviceGoAwayAfterItVanishes) {
  SimOptions options;
  options.faults.vanishAfter = 1;
  const auto pty = startSimulatedPrinterOnPty(options);
  Host host(pty->slavePath());
  ASSERT_TRUE(host.ok());
  host.write(kReadModelName);
  EXPECT_EQ(host.readMessages(1).size(), 1u);
  EXPECT_TRUE(host.seesHangUp());
}

TEST(PtyPrinter, ServesAHostThatReopensTheDevice) {
  const auto pty = startSimulatedPrinterOnPty(SimOptions{});
  // Each round builds a new Host whose destructor closes the slave, so the second round checks the
  // printer keeps serving after a close and reopen.
  for (int round = 0; round < 2; ++round) {
    Host host(pty->slavePath());
    ASSERT_TRUE(host.ok());
    host.write(kReadModelName);
    EXPECT_EQ(host.readMessages(1).size(), 1u) << "round " << round;
  }
}

// Out of paper after some requests: the printer answers what it read, then takes nothing more,
// so the host's next write finds no room at once instead of after a queue's worth of bytes.
TEST(PtyPrinter, StopsTakingTheHostsWritesAfterItsBudget) {
  // A budget of 0 checks refusal from the start; with 2, the budget is exactly two request frames,
  // which are read and answered before the third write finds no room.
  for (const std::size_t requests : {0u, 2u}) {
    SCOPED_TRACE(testing::Message() << requests << " requests read");
    SimOptions options;
    options.faults.stopReadingAfter = requests * kReadModelName.size();
    const auto pty = startSimulatedPrinterOnPty(options);
    Host host(pty->slavePath());
    ASSERT_TRUE(host.ok());
    for (std::size_t i = 0; i < requests; ++i) {
      host.write(kReadModelName);
      EXPECT_EQ(host.readMessages(1).size(), 1u);
    }
    EXPECT_FALSE(host.takesAtOnce(kReadModelName));
    // The event count equals the requests answered, so no byte past the budget ever reached the
    // printer as a request.
    pty->printer().inspect(
        [&](const SimulatedPrinter& printer) { EXPECT_EQ(printer.events().size(), requests); });
  }
}

}  // namespace
}  // namespace z3mq
