#include "link/win32/win32_link.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "link/held_handler.h"
#include "link/test_messages.h"
#include "link/win32/removal_judge.h"
#include "link/win32/unique_handle.h"

namespace z3mq {
namespace {

using testing::Bytes;
using testing::joined;
using testing::kAuxReport;
using testing::kFramedAnswer;
using testing::kLegacyInfo;

constexpr auto kBound = std::chrono::seconds(10);

class CollectingSink final : public MessageSink {
 public:
  void onMessage(const Message& message) override {
    std::lock_guard lock(mutex_);
    received_.push_back(message.bytes);
    arrived_.notify_all();
  }

  void onReceiveEnded(std::string_view text) override {
    std::lock_guard lock(mutex_);
    endings_.emplace_back(text);
    arrived_.notify_all();
  }

  // What the link said when receiving ended, once it has, or nothing within the bound.
  std::vector<std::string> waitForEnd() {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, kBound, [&] { return !endings_.empty(); });
    return endings_;
  }

  // The messages received once there are at least count of them, or what came within the bound.
  std::vector<Bytes> waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, kBound, [&] { return received_.size() >= count; });
    return received_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Bytes> received_;
  std::vector<std::string> endings_;
};

// A named pipe stands in for the printer: the link opens it like a device (the serial port
// settings do not apply to it and are ignored), the test writes the printer's side.
class PipePrinter {
 public:
  PipePrinter()
      : name_("\\\\.\\pipe\\z3mq-link-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
              std::to_string(++instances)),
        pipe_(::CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                 nullptr)) {}

  const std::string& name() const { return name_; }
  bool valid() const { return pipe_.valid(); }

  void send(const Bytes& bytes) {
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(pipe_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                            nullptr));
    ASSERT_EQ(written, bytes.size());
  }

  Bytes receive(std::size_t count) {
    Bytes bytes(count);
    DWORD got = 0;
    std::size_t total = 0;
    while (total < count &&
           ::ReadFile(pipe_.get(), bytes.data() + total, static_cast<DWORD>(count - total), &got,
                      nullptr) &&
           got > 0) {
      total += got;
    }
    bytes.resize(total);
    return bytes;
  }

  // How many bytes the link has put into the pipe that the printer has not read yet.
  std::size_t waiting() const {
    DWORD available = 0;
    ::PeekNamedPipe(pipe_.get(), nullptr, 0, nullptr, &available, nullptr);
    return available;
  }

  void vanish() { pipe_.reset(); }

 private:
  static inline int instances = 0;
  std::string name_;
  UniqueHandle pipe_;
};

struct OpenLink {
  PipePrinter printer;
  CollectingSink sink;
  std::vector<std::string> diagnostics;
  Win32Link link{[this](std::string_view text) { diagnostics.emplace_back(text); }};

  OpenLink() {
    link.setMessageSink(&sink);
    EXPECT_TRUE(printer.valid());
    EXPECT_EQ(link.openPath(printer.name(), PrinterFamily::Q470, LinkKind::SerialEmulate), 1);
  }
};

TEST(Win32Link, MessagesSplitMergedAndAmongNoiseArriveOnceInOrder) {
  OpenLink open;
  const Bytes noise{0x03, 0x04, 0x00, 0x1B};
  const Bytes stream = joined({noise, kLegacyInfo, kFramedAnswer, noise, kAuxReport});
  open.printer.send(Bytes(stream.begin(), stream.begin() + 7));
  open.printer.send(Bytes(stream.begin() + 7, stream.begin() + 20));
  open.printer.send(Bytes(stream.begin() + 20, stream.end()));
  EXPECT_EQ(open.sink.waitFor(3), (std::vector<Bytes>{kLegacyInfo, kFramedAnswer, kAuxReport}));
}

// The frame's 1B 1B would read as a legacy length of 6939 after the noise's 01 02; the silence
// that follows resolves the false start and the frame still arrives.
TEST(Win32Link, AStartInNoiseDoesNotHoldBackTheAnswerAfterIt) {
  OpenLink open;
  open.printer.send(Bytes{0xEE, 0x01, 0x02});
  open.printer.send(kFramedAnswer);
  EXPECT_EQ(open.sink.waitFor(1), std::vector<Bytes>{kFramedAnswer});
}

TEST(Win32Link, ARequestLeavesWholeAndTheSessionKnowsWhatWasOpened) {
  OpenLink open;
  const Bytes request{0x1B, 0x1B, 0x45, 0x02, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  open.link.write(request);
  EXPECT_EQ(open.printer.receive(request.size()), request);
  EXPECT_EQ(open.link.session().devicePath, open.printer.name());
  EXPECT_EQ(open.link.session().family, PrinterFamily::Q470);
  EXPECT_EQ(open.link.session().opened, 1);
}

TEST(Win32Link, CloseOfASilentLinkReturnsAndASecondCloseDoesNothing) {
  OpenLink open;
  EXPECT_EQ(open.link.close(), 0);
  EXPECT_FALSE(open.link.portValid());
  EXPECT_EQ(open.link.close(), 1);
  EXPECT_TRUE(open.diagnostics.empty());
}

// A printer that stops taking data: the write gives up at its bound and the part still pending
// is cancelled (its OVERLAPPED dies with the call), so none of it reaches the printer later: once
// the printer reads again, the next request follows what had been taken.
TEST(Win32Link, AWriteThePrinterDoesNotTakeEndsAtItsBoundAndItsRestIsCancelled) {
  OpenLink open;
  const Bytes request(256 * 1024, 0x1B);  // far more than the pipe holds
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(open.link.write(request));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, Link::kWriteBound);
  EXPECT_LT(took, kBound);

  const std::size_t taken = open.printer.waiting();
  EXPECT_LT(taken, request.size());
  EXPECT_EQ(open.printer.receive(taken), Bytes(taken, 0x1B));
  EXPECT_TRUE(open.link.write(kLegacyInfo));
  EXPECT_EQ(open.printer.receive(kLegacyInfo.size()), kLegacyInfo);
  EXPECT_EQ(open.link.close(), 0);
  EXPECT_FALSE(open.link.portValid());
}

TEST(Win32Link, APrinterThatVanishesLeavesALinkThatStillCloses) {
  OpenLink open;
  open.printer.send(kLegacyInfo);
  EXPECT_EQ(open.sink.waitFor(1).size(), 1u);
  open.printer.vanish();
  EXPECT_FALSE(open.link.write(kLegacyInfo));
  EXPECT_EQ(open.sink.waitForEnd().size(), 1u);
  EXPECT_EQ(open.link.close(), 0);
}

// Where the receive worker is when the link closes: waiting in its read while the printer is
// silent; inside a handler that runs on the closing thread itself (its message box, a timer inside
// it), which the hand-off cannot release, with or without a read outstanding; or idle with no
// read outstanding, the printer gone.
// Each close returns before the worker's stop bound could have passed.
struct CloseCase {
  const char* name;
  void (*prepare)(PipePrinter& printer, testing::HeldHandler& handler);
};

class Win32LinkClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Win32LinkClose, ReturnsPromptlyAndLeavesNoPort) {
  PipePrinter printer;
  testing::HeldHandler handler(kBound);
  Win32Link link;
  link.setMessageSink(&handler);
  ASSERT_TRUE(printer.valid());
  ASSERT_EQ(link.openPath(printer.name(), PrinterFamily::Q470, LinkKind::SerialEmulate), 1);
  GetParam().prepare(printer, handler);

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(link.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, Win32ReceiveWorker::kStopTimeout);
  EXPECT_FALSE(link.portValid());
  handler.release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32LinkClose,
    ::testing::Values(
        CloseCase{"AtSilenceWithTheReadOutstanding", [](PipePrinter&, testing::HeldHandler&) {}},
        CloseCase{"InsideTheHandler",
                  [](PipePrinter& printer, testing::HeldHandler& handler) {
                    printer.send(kLegacyInfo);
                    ASSERT_TRUE(handler.waitUntilEntered());
                  }},
        // A legacy packet shorter than its N says is handed over at the
        // silence, while the worker's next read is outstanding: that read must
        // be cancelled, since the worker lives on inside the handler.
        CloseCase{"InsideAHandlerReachedAtSilenceWithTheReadOutstanding",
                  [](PipePrinter& printer, testing::HeldHandler& handler) {
                    printer.send({0x01, 0x02, 0x09, 0x00, 0x69, 0x00, 0x00, 0x03, 0x04});
                    ASSERT_TRUE(handler.waitUntilEntered());
                  }},
        CloseCase{"WithNothingOutstandingOnceThePrinterHasGone",
                  [](PipePrinter& printer, testing::HeldHandler& handler) {
                    printer.vanish();
                    ASSERT_TRUE(handler.waitUntilEnded());
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A receive worker on the test's own handle to the pipe printer, opened as the test needs it.
struct BareWorker {
  PipePrinter printer;
  UniqueHandle port;
  UniqueHandle requestSent{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  PrinterSession session;
  StreamFramer framer;
  CollectingSink sink;
  std::unique_ptr<Win32ReceiveWorker> worker;

  explicit BareWorker(DWORD access, DWORD pipeMode = PIPE_READMODE_BYTE | PIPE_WAIT) {
    EXPECT_TRUE(printer.valid());
    port.reset(::CreateFileA(printer.name().c_str(), access, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr));
    EXPECT_TRUE(port.valid());
    EXPECT_TRUE(::SetNamedPipeHandleState(port.get(), &pipeMode, nullptr, nullptr));
    worker = std::make_unique<Win32ReceiveWorker>(port.get(), requestSent.get(), session, framer,
                                                  &sink, Diagnostics{});
    EXPECT_TRUE(startReceiving(*worker, &sink));
  }
};

TEST(Win32ReceiveWorker, AReadDeniedToAnOpenHandleIsTheHangUpReportedOnce) {
  BareWorker bare(GENERIC_WRITE);  // every read is denied, as after a surprise removal
  const std::vector<std::string> endings = bare.sink.waitForEnd();
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_EQ(endings[0].rfind("the printer has gone: ", 0), 0u) << endings[0];
}

struct FailureSequence {
  const char* name;
  std::vector<DWORD> errors;  // 0: a read that completed
  bool gone;
};

class RemovalJudgeTest : public ::testing::TestWithParam<FailureSequence> {};

TEST_P(RemovalJudgeTest, TellsRemovalFromAPassingFault) {
  RemovalJudge judge;
  bool gone = false;
  for (const DWORD error : GetParam().errors) {
    if (error == 0) {
      judge.readCompleted();
    } else {
      gone = judge.goneAfter(error);
    }
  }
  EXPECT_EQ(gone, GetParam().gone);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RemovalJudgeTest,
    ::testing::Values(
        FailureSequence{"DeviceNotConnected", {ERROR_DEVICE_NOT_CONNECTED}, true},
        FailureSequence{"AccessDeniedToAnOpenHandle", {ERROR_ACCESS_DENIED}, true},
        FailureSequence{"OneGeneralFailure", {ERROR_GEN_FAILURE}, false},
        FailureSequence{"GeneralFailureTwice", {ERROR_GEN_FAILURE, ERROR_GEN_FAILURE}, true},
        FailureSequence{"CancelledThenGeneralFailure",
                        {ERROR_OPERATION_ABORTED, ERROR_IO_DEVICE, ERROR_GEN_FAILURE},
                        true},
        FailureSequence{
            "GeneralFailureThenAReadThenAnother", {ERROR_GEN_FAILURE, 0, ERROR_GEN_FAILURE}, false},
        FailureSequence{
            "OtherErrorsForever", {ERROR_IO_DEVICE, ERROR_IO_DEVICE, ERROR_SEM_TIMEOUT}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A driver that completes empty reads at once makes the worker pause longer and longer between
// them; a request must not wait out that pause for its answer. The printer stays silent long
// enough for the pause to reach its longest (a second), then answers a request at once.
TEST(Win32ReceiveWorker, AnAnswerAfterIdleIsNotHeldBackByThePauseBetweenEmptyReads) {
  BareWorker bare(GENERIC_READ | GENERIC_WRITE, PIPE_READMODE_BYTE | PIPE_NOWAIT);
  UniqueHandle never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_EQ(::WaitForSingleObject(never.get(), 1500), WAIT_TIMEOUT);

  bare.printer.send(kLegacyInfo);
  const auto requested = std::chrono::steady_clock::now();
  ::SetEvent(bare.requestSent.get());
  ASSERT_EQ(bare.sink.waitFor(1).size(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - requested, std::chrono::milliseconds(300));
}

TEST(Win32Link, AFailedOpenLeavesNoPortAndSaysWhy) {
  CollectingSink sink;
  std::vector<std::string> diagnostics;
  Win32Link link([&](std::string_view text) { diagnostics.emplace_back(text); });
  link.setMessageSink(&sink);
  EXPECT_EQ(link.openPath("COM250", PrinterFamily::Z3M, LinkKind::SerialEmulate), 0);
  EXPECT_FALSE(link.portValid());
  EXPECT_EQ(link.session().devicePath, "COM250");
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].rfind("cannot open \\\\.\\COM250: ", 0), 0u) << diagnostics[0];
}

}  // namespace
}  // namespace z3mq
