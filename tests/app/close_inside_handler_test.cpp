// The window on the real Linux link, its receive worker waiting for the UI thread while a handler
// of a received message shows its message box: every way of closing the link from inside that
// box returns at once, and nothing waits for ever.

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/linux_link_shell.h"
#include "app/main_window_controls.h"
#include "link/device_event.h"
#include "link/linux/receive_worker.h"
#include "link/linux/unique_fd.h"
#include "sim/z3m_answers.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using namespace main_window;
using Clock = std::chrono::steady_clock;

constexpr auto kBound = 10s;
const std::string kWriteDone = "The MENU setting completed successfully.";

// Ends the test program, instead of letting it hang, when a scenario has not finished within the
// bound: a close that waits for a worker that waits for the closing thread never returns.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          if (!changed_.wait_for(lock, kBound, [this] { return done_; })) {
            std::fputs("a close or join waited without limit\n", stderr);
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread thread_;
};

// A Z3M printer on serial emulation, played by the test through the master of a pseudo-terminal.
const PrinterModel& z3mCdc() {
  return *findPrinterModel(0x045B, 0x5310);
}

std::string z3mCdcInterfaceName() {
  return "\\\\?\\USB#VID_045B&PID_5310#5&1a2b3c4d&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
}

class CloseInsideHandler;

struct ClosePath {
  const char* name;
  bool online;  // the search has ended with the printer online before the box opens
  // Run on the UI thread while the box is open; closes the link one way or another.
  std::function<void(CloseInsideHandler&)> close;
  const char* deviceLabel;  // afterwards
  friend void PrintTo(const ClosePath& c, std::ostream* out) { *out << c.name; }
};

class CloseInsideHandler : public testing::TestWithParam<ClosePath>, public LinuxLinkShell {
 protected:
  void SetUp() override {
    int slave = -1;
    int master = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    master_.reset(master);
    keepAlive_.reset(slave);  // the master never hangs up while the link is closed
    termios raw{};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    link.replaceDiscovery(::ptsname(master), z3mCdc());
    start();
    timers.fire(SearchWorkflow::kSearchTimer);  // opens the link and sends the probe
    ASSERT_EQ(link.session().opened, 1);
  }
  void TearDown() override { app.reset(); }

  // The printer sends something whose handler opens a message box.
  void printerConfirmsAWrite() {
    const std::vector<std::uint8_t> answer = setResponse(true);
    ASSERT_EQ(::write(master_.get(), answer.data(), answer.size()),
              static_cast<ssize_t>(answer.size()));
  }

 private:
  UniqueFd master_;
  UniqueFd keepAlive_;
};

TEST_P(CloseInsideHandler, ReturnsAtOnceAndTheWorkerEnds) {
  const ClosePath& path = GetParam();
  const Watchdog watchdog;
  if (path.online) {
    timers.fire(SearchWorkflow::kSearchTimer);  // checked
    timers.fire(SearchWorkflow::kSearchTimer);  // reported
    ASSERT_EQ(dialog().text(kSearchButton), "Set Offline");
  }
  std::optional<Clock::duration> closing;
  messageBoxes.whileOpen([&](const std::string& text) {
    if (text != kWriteDone) return;
    const auto started = Clock::now();
    path.close(*this);
    closing = Clock::now() - started;
  });

  printerConfirmsAWrite();
  ASSERT_TRUE(uiThread.runNext(kBound));  // the handler, its box and the close inside it

  ASSERT_TRUE(closing) << "no box opened";
  // It does not wait for the worker, which waits for this very handler.
  EXPECT_LT(*closing, ReceiveWorker::kStopTimeout);
  EXPECT_EQ(dialog().text(kDeviceLabel), path.deviceLabel);
  // The released worker ends; the link opens again and closes without waiting on it.
  if (link.session().opened == 0) {
    EXPECT_EQ(link.open(), 1);
  }
  EXPECT_EQ(link.close(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CloseInsideHandler,
    testing::Values(
        // The seconds went by while the search's tick waited: the tick gives the printer up.
        ClosePath{"SearchTimerTick", false,
                  [](CloseInsideHandler& t) {
                    for (int second = 0; second < 4; ++second) {
                      t.timers.fire(MainWindow::kSecondsTimer);
                    }
                    t.timers.fire(SearchWorkflow::kSearchTimer);
                  },
                  "No device"},
        ClosePath{"SetOffline", true,
                  [](CloseInsideHandler& t) { t.dialog().userClick(kSearchButton); }, "No Device"},
        ClosePath{"DeviceRemoval", true,
                  [](CloseInsideHandler& t) {
                    t.window().onDeviceChange(
                        DeviceEvent{device_event::kRemoveComplete, z3mCdcInterfaceName()});
                  },
                  "Searching..."},
        // What the window does when it is closed.
        ClosePath{"WindowClose", true, [](CloseInsideHandler& t) { t.link.close(); }, "Z3M-P"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is destroyed while the worker waits to hand over the next message: destroying it
// closes the link, which releases that worker instead of waiting for it.
TEST_F(CloseInsideHandler, DestroyingTheWindowReleasesAWaitingWorker) {
  const Watchdog watchdog;
  printerConfirmsAWrite();
  printerConfirmsAWrite();
  ASSERT_TRUE(uiThread.runNext(kBound));
  ASSERT_TRUE(uiThread.waitForPending(kBound));  // the second, handed over and waiting
  app.reset();
  EXPECT_EQ(link.session().opened, 0);
  EXPECT_EQ(messageBoxes.texts(), std::vector<std::string>{kWriteDone});
}

}  // namespace
}  // namespace z3mq
