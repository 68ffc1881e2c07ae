#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/held_handler.h"
#include "link/linux/linux_link.h"
#include "link/linux/pty_printer.h"
#include "link/linux/recording_sink.h"
#include "link/test_messages.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

class LinuxLinkPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(printer.valid());
    link.setMessageSink(&sink);
  }

  int open(LinkKind kind = LinkKind::SerialEmulate) {
    return link.openPath(printer.path(), PrinterFamily::Q470, kind);
  }

  // The worker clears responsePending after each read, so once it is clear again the bytes have
  // been read on their own.
  void sendAndWaitForRead(const Bytes& bytes) {
    link.session().responsePending = 1;
    printer.send(bytes);
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (link.session().responsePending != 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_EQ(link.session().responsePending, 0);
  }

  std::vector<std::string> diagnostics;
  PtyPrinter printer;
  RecordingSink sink;
  LinuxLink link{[this](std::string_view text) { diagnostics.emplace_back(text); }};
};

struct DeliveryCase {
  const char* name;
  std::vector<Bytes> writes;  // each one read by the link before the next is sent
  MessageKind kind;
  friend void PrintTo(const DeliveryCase& c, std::ostream* out) { *out << c.name; }
};

class LinuxLinkDelivery : public LinuxLinkPty,
                          public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(LinuxLinkDelivery, DeliversTheMessageOnceAndInOrder) {
  ASSERT_EQ(open(), 1);
  for (const Bytes& part : GetParam().writes) sendAndWaitForRead(part);
  printer.send(kAuxReport);  // a later message shows that nothing came twice
  ASSERT_TRUE(sink.waitForMessages(2));
  const auto messages = sink.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].kind, GetParam().kind);
  EXPECT_EQ(messages[0].bytes, joined(GetParam().writes));
  EXPECT_EQ(messages[1].bytes, kAuxReport);
}

const Bytes kFramedWithControlBytes{0x1B, 0x1B, 0x45, 0x02, 0x02, 0x00, 0x10, 0x07, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0xFF};

INSTANTIATE_TEST_SUITE_P(
    Pty, LinuxLinkDelivery,
    ::testing::Values(
        DeliveryCase{"LegacyWhole", {kLegacyInfo}, MessageKind::Legacy},
        DeliveryCase{"FramedWhole", {kFramedAnswer}, MessageKind::Framed},
        // CR, LF, ^C, XON, XOFF and DEL reach the framer untouched only on a raw tty.
        DeliveryCase{"FramedWithTtyControlBytes", {kFramedWithControlBytes}, MessageKind::Framed},
        DeliveryCase{"LegacySplitOverThreeReads",
                     {{0x01, 0x02, 0x02}, {0x00, 0x41, 0xAA}, {0xBB, 0x03, 0x04}},
                     MessageKind::Legacy},
        DeliveryCase{"FramedSplitInsideItsLength",
                     {{0x1B, 0x1B, 0x45, 0x02, 0x02, 0x00, 0x10, 0x03},
                      {0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC}},
                     MessageKind::Framed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinuxLinkPty, WritesRequestsWholeAndUnchanged) {
  ASSERT_EQ(open(), 1);
  EXPECT_TRUE(link.portValid());
  link.write(kFramedWithControlBytes);
  EXPECT_EQ(printer.receive(kFramedWithControlBytes.size()), kFramedWithControlBytes);
}

class LinuxLinkKinds : public LinuxLinkPty, public ::testing::WithParamInterface<LinkKind> {};

TEST_P(LinuxLinkKinds, ReadsWhateverArrivesAndClearsThePendingResponse) {
  ASSERT_EQ(open(GetParam()), 1);
  EXPECT_EQ(link.session().linkKind, GetParam());
  printer.send(kAuxReport);  // unasked, as a printer reports on its own
  ASSERT_TRUE(sink.waitForMessages(1));

  link.session().responsePending = 1;
  printer.send(kFramedAnswer);
  ASSERT_TRUE(sink.waitForMessages(2));
  EXPECT_EQ(link.session().responsePending, 0);
  EXPECT_EQ(sink.messages()[1].bytes, kFramedAnswer);
}

INSTANTIATE_TEST_SUITE_P(Pty, LinuxLinkKinds,
                         ::testing::Values(LinkKind::SerialEmulate, LinkKind::ActualUsb),
                         [](const auto& info) {
                           return info.param == LinkKind::ActualUsb ? "PrinterClass" : "Cdc";
                         });

TEST_F(LinuxLinkPty, CloseReturnsInTimeWhileTheSinkHoldsTheWorker) {
  RecordingSink holding(true);
  link.setMessageSink(&holding);
  ASSERT_EQ(open(), 1);
  printer.send(kLegacyInfo);
  ASSERT_TRUE(holding.waitForMessages(1));  // the worker now waits inside the sink

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(link.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, ReceiveWorker::kStopTimeout);
  EXPECT_TRUE(diagnostics.empty());
  EXPECT_EQ(link.session().opened, 0);
  EXPECT_FALSE(link.portValid());
  EXPECT_EQ(link.close(), 1);  // closing a closed channel does nothing
}

TEST_F(LinuxLinkPty, HangUpEndsReadingOnceAndCloseStaysClean) {
  ASSERT_EQ(open(), 1);
  printer.send(kLegacyInfo);
  ASSERT_TRUE(sink.waitForMessages(1));
  printer.hangUp();
  ASSERT_TRUE(sink.waitForEnding());

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(link.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, ReceiveWorker::kStopTimeout);
  ASSERT_EQ(sink.endings().size(), 1u);
  EXPECT_NE(sink.endings()[0].find("hung up"), std::string::npos);
  EXPECT_EQ(diagnostics, sink.endings());

  PtyPrinter next;  // the same link connects again afterwards
  ASSERT_EQ(link.openPath(next.path(), PrinterFamily::Z3M, LinkKind::SerialEmulate), 1);
  next.send(kLegacyInfo);
  EXPECT_TRUE(sink.waitForMessages(2));
}

TEST_F(LinuxLinkPty, ReopeningForgetsAPartlyReceivedMessage) {
  ASSERT_EQ(open(), 1);
  sendAndWaitForRead({0x01, 0x02, 0x09, 0x00, 0x41});  // the printer was unplugged mid-answer
  EXPECT_EQ(link.close(), 0);

  ASSERT_EQ(open(), 1);
  printer.send(kLegacyInfo);
  ASSERT_TRUE(sink.waitForMessages(1));
  printer.send(kAuxReport);
  ASSERT_TRUE(sink.waitForMessages(2));
  EXPECT_EQ(sink.messages()[0].bytes, kLegacyInfo);
}

TEST_F(LinuxLinkPty, ASecondInstanceFindsTheNodeBusy) {
  ASSERT_EQ(open(), 1);
  std::vector<std::string> otherDiagnostics;
  LinuxLink other([&](std::string_view text) { otherDiagnostics.emplace_back(text); });
  EXPECT_EQ(other.openPath(printer.path(), PrinterFamily::Q470, LinkKind::SerialEmulate), 0);
  EXPECT_FALSE(other.portValid());
  ASSERT_EQ(otherDiagnostics.size(), 1u);
  EXPECT_NE(otherDiagnostics[0].find("in use by another program"), std::string::npos);
  EXPECT_NE(otherDiagnostics[0].find(printer.path()), std::string::npos);
}

// Exclusive mode belongs to the tty and outlives our descriptor while the printer's end is open;
// left set, it refuses every later open but root's, so the flag itself is asked for.
TEST_F(LinuxLinkPty, EveryCloseTakesBackExclusiveMode) {
  const auto exclusive = [this] {
    const UniqueFd slave(::open(printer.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    int on = 1;  // a refused open is the mode at work
    if (slave.valid()) ::ioctl(slave.get(), TIOCGEXCL, &on);
    return on != 0;
  };
  ASSERT_EQ(open(), 1);
  EXPECT_TRUE(exclusive());
  link.close();
  EXPECT_FALSE(exclusive()) << "after close()";

  {
    LinuxLink other;
    ASSERT_EQ(other.openPath(printer.path(), PrinterFamily::Z3M, LinkKind::SerialEmulate), 1);
  }
  EXPECT_FALSE(exclusive()) << "after the destructor";
  ASSERT_EQ(open(), 1) << "the next open";
}

TEST(LinuxLinkAccess, AnythingButADeviceIsRefusedUntouched) {
  char directory[] = "/tmp/z3mq-not-a-printer-XXXXXX";
  ASSERT_NE(::mkdtemp(directory), nullptr);
  const std::string file = std::string(directory) + "/victim.json";
  const std::string pipe = std::string(directory) + "/fifo";
  { std::ofstream(file) << "{}"; }
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const auto& [path, what] : {std::pair<std::string, std::string>{file, "a regular file"},
                                   {directory, "a directory"},
                                   {pipe, "a named pipe"}}) {
    std::vector<std::string> diagnostics;
    LinuxLink link([&](std::string_view text) { diagnostics.emplace_back(text); });
    EXPECT_EQ(link.openPath(path, PrinterFamily::Q470, LinkKind::SerialEmulate), 0) << path;
    link.write(kLegacyInfo);
    ASSERT_EQ(diagnostics.size(), 1u) << path;
    EXPECT_NE(diagnostics[0].find(path + ": it is " + what), std::string::npos) << diagnostics[0];
  }
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}");
  std::filesystem::remove_all(directory);
}

TEST_F(LinuxLinkPty, AFailedOpenLeavesNoPortAndWritesNothing) {
  const std::string missing = "/dev/z3mq-no-such-printer";
  EXPECT_EQ(link.openPath(missing, PrinterFamily::Q470, LinkKind::SerialEmulate), 0);
  EXPECT_EQ(link.session().devicePath, missing);
  EXPECT_EQ(link.session().opened, 0);
  EXPECT_FALSE(link.portValid());
  link.write(kLegacyInfo);  // skipped
  EXPECT_EQ(link.close(), 1);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find(missing), std::string::npos);
}

TEST(LinuxLinkAccess, APermissionRefusalNamesTheUdevRule) {
  char path[] = "/tmp/z3mq-printer-XXXXXX";
  const int created = ::mkstemp(path);
  ASSERT_GE(created, 0);
  ::close(created);
  // A node the user may not open; root opens anything, so root tries it as nobody.
  const bool root = ::geteuid() == 0;
  ASSERT_EQ(::chmod(path, root ? 0600 : 0), 0);
  if (root) {
    ASSERT_EQ(::seteuid(65534), 0);
  }
  std::vector<std::string> diagnostics;
  LinuxLink link([&](std::string_view text) { diagnostics.emplace_back(text); });
  const int opened = link.openPath(path, PrinterFamily::Z3M, LinkKind::SerialEmulate);
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  ::unlink(path);

  EXPECT_EQ(opened, 0);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find("Permission denied"), std::string::npos);
  EXPECT_NE(diagnostics[0].find("packaging/60-z3mq-printers.rules"), std::string::npos);
}

// Reads or writes that fail the way a driver's do, a given number of times, then pass through.
class FailingIo : public DeviceIo {
 public:
  std::atomic<int> readFailures{0};
  std::atomic<int> emptyReads{0};  // as usblp's for an empty USB packet
  std::atomic<int> reads{0};
  std::atomic<int> writeError{0};  // errno of every write while nonzero

  ssize_t read(int fd, void* buffer, std::size_t size) override {
    ++reads;
    if (readFailures > 0) {
      --readFailures;
      errno = EIO;
      return -1;
    }
    if (emptyReads > 0) {
      --emptyReads;
      return 0;
    }
    return DeviceIo::read(fd, buffer, size);
  }
  ssize_t write(int fd, const void* bytes, std::size_t size) override {
    if (writeError != 0) {
      errno = writeError;
      return -1;
    }
    return DeviceIo::write(fd, bytes, size);
  }
};

class LinuxLinkReadErrors : public LinuxLinkPty, public ::testing::WithParamInterface<int> {};

// usblp reports a failed transfer once and carries on; a node failing many times in a row is
// read again after a growing back-off, not in a busy loop.
TEST_P(LinuxLinkReadErrors, AnAnswerAfterFailedReadsIsDelivered) {
  FailingIo io;
  io.readFailures = GetParam();
  link.setDeviceIo(io);
  ASSERT_EQ(open(), 1);
  printer.send(kFramedAnswer);
  ASSERT_TRUE(sink.waitForMessages(1));
  EXPECT_EQ(sink.messages()[0].bytes, kFramedAnswer);
  EXPECT_LE(io.reads.load(), GetParam() + 2);
  EXPECT_TRUE(sink.endings().empty());
  EXPECT_TRUE(diagnostics.empty());
}

INSTANTIATE_TEST_SUITE_P(Pty, LinuxLinkReadErrors, ::testing::Values(1, 12));

// A packet whose N says more than it holds is complete only once a silence shows that nothing
// more comes; a node that fails every read meanwhile must not keep that silence from falling due.
TEST_F(LinuxLinkPty, FailingReadsDoNotStarveTheSilence) {
  FailingIo io;
  link.setDeviceIo(io);
  ASSERT_EQ(open(), 1);
  const Bytes statedLonger{0x01, 0x02, 0x09, 0x00, 0x69, 0x00, 0x00, 0x03, 0x04};
  sendAndWaitForRead(statedLonger);
  io.readFailures = 1 << 30;
  printer.send({0xEE});  // keeps the node readable, so every read fails
  ASSERT_TRUE(sink.waitForMessages(1));
  EXPECT_EQ(sink.messages()[0].bytes, statedLonger);
}

// Only a terminal that reads nothing has been hung up: a printer-class node reads 0 bytes for an
// empty USB packet and goes on. /dev/null stands in for one: a character device and no terminal,
// whose reads give an empty packet, then the answer, then nothing more.
class PrinterClassIo : public DeviceIo {
 public:
  ssize_t read(int, void* buffer, std::size_t size) override {
    if (reads_++ != 1 || size < kFramedAnswer.size()) return 0;
    std::copy(kFramedAnswer.begin(), kFramedAnswer.end(), static_cast<std::uint8_t*>(buffer));
    return static_cast<ssize_t>(kFramedAnswer.size());
  }

 private:
  std::atomic<int> reads_{0};
};

TEST(LinuxLinkPrinterClass, AnEmptyReadIsNotAHangUp) {
  PrinterClassIo io;
  RecordingSink sink;
  LinuxLink link;
  link.setMessageSink(&sink);
  link.setDeviceIo(io);
  ASSERT_EQ(link.openPath("/dev/null", PrinterFamily::Q470, LinkKind::ActualUsb), 1);

  EXPECT_TRUE(sink.waitForMessages(1));
  EXPECT_TRUE(sink.endings().empty());
  link.close();
}

TEST_F(LinuxLinkPty, NoiseHoldingAStartDoesNotHoldBackTheNextAnswer) {
  ASSERT_EQ(open(), 1);
  printer.send({0xEE, 0x01, 0x02});  // 1B 1B of the answer would read as N = 6939
  printer.send(kFramedAnswer);
  ASSERT_TRUE(sink.waitForMessages(1));
  EXPECT_EQ(sink.messages()[0].bytes, kFramedAnswer);
}

struct WriteFailureCase {
  const char* name;
  int error;  // 0: the printer stops reading and its queue fills up
  friend void PrintTo(const WriteFailureCase& c, std::ostream* out) { *out << c.name; }
};

class LinuxLinkWriteFailures : public LinuxLinkPty,
                               public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(LinuxLinkWriteFailures, AFailedWriteReturnsFalseWithinItsBound) {
  FailingIo io;
  io.writeError = GetParam().error;
  link.setDeviceIo(io);
  ASSERT_EQ(open(), 1);
  const Bytes request(64 * 1024, 0x55);  // more than a pseudo-terminal's queue holds

  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(link.write(request));
  EXPECT_LT(std::chrono::steady_clock::now() - started, kBound);

  // Closing does not wait for the printer either.
  const auto closing = std::chrono::steady_clock::now();
  EXPECT_EQ(link.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - closing, kBound);
}

INSTANTIATE_TEST_SUITE_P(Pty, LinuxLinkWriteFailures,
                         ::testing::Values(WriteFailureCase{"PrinterStopsReading", 0},
                                           WriteFailureCase{"NodeFails", EIO}),
                         [](const auto& info) { return std::string(info.param.name); });

// A handler that runs on the closing thread itself (a message box of the handler, a timer or a
// button inside it) cannot be released by the hand-off; close must not wait for it.
TEST_F(LinuxLinkPty, CloseInsideARunningHandlerReturnsAtOnce) {
  testing::HeldHandler handler(kBound);
  // Its own link, gone before the handler: the worker set aside is joined with the link, and it
  // may still be on its way out of the handler until then.
  LinuxLink heldLink;
  heldLink.setMessageSink(&handler);
  ASSERT_EQ(heldLink.openPath(printer.path(), PrinterFamily::Q470, LinkKind::SerialEmulate), 1);
  printer.send(kLegacyInfo);
  ASSERT_TRUE(handler.waitUntilEntered());

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(heldLink.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, ReceiveWorker::kStopTimeout);
  EXPECT_FALSE(heldLink.portValid());
  printer.send(kLegacyInfo);  // the ending worker reads nothing more
  handler.release();

  heldLink.setMessageSink(&sink);
  ASSERT_EQ(heldLink.openPath(printer.path(), PrinterFamily::Q470, LinkKind::SerialEmulate),
            1);  // the node is free again
  printer.send(kAuxReport);
  ASSERT_TRUE(sink.waitForMessages(1));
  EXPECT_EQ(sink.messages()[0].bytes, kAuxReport);
}

}  // namespace
}  // namespace z3mq
