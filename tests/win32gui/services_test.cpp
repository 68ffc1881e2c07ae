#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "win32gui/message_pump.h"
#include "win32gui/wide_utf8.h"
#include "win32gui/win32_message_boxes.h"
#include "win32gui/win32_timers.h"
#include "win32gui/win32_ui_thread.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;

// The text of a message box: its static text control.
std::string boxText(HWND box) {
  wchar_t text[256] = {};
  ::GetDlgItemTextW(box, 0xFFFF, text, 256);
  return wideToUtf8(text);
}

TEST(Win32Timers, TicksCarryTheirIdUntilStopped) {
  Win32Timers timers;
  std::vector<int> ticks;
  timers.setTickHandler([&](int id) { ticks.push_back(id); });
  timers.start(2, std::chrono::hours(1));
  timers.start(2, 10ms);  // the new period
  ASSERT_TRUE(pumpUntil([&] { return ticks.size() >= 2; }));
  EXPECT_EQ(ticks.front(), 2);
  timers.stop(2);
  EXPECT_FALSE(timers.isRunning(2));
  const std::size_t stoppedAt = ticks.size();
  timers.start(1, 10ms);
  ASSERT_TRUE(pumpUntil([&] { return ticks.size() > stoppedAt; }));
  EXPECT_EQ(ticks.back(), 1);
  EXPECT_EQ(std::count(ticks.begin() + static_cast<long>(stoppedAt), ticks.end(), 2), 0);
}

// The UI thread here is the test's main thread; a std::thread plays the receive worker.
TEST(Win32UiThread, WorkersTasksRunOnTheUiThreadInOrderWhileTheWorkerWaits) {
  Win32UiThread ui;
  const DWORD uiThread = ::GetCurrentThreadId();
  std::vector<int> order;
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) {
      // The task has finished when runAndWait returns.
      EXPECT_TRUE(ui.runAndWait([&, i] {
        EXPECT_EQ(::GetCurrentThreadId(), uiThread);
        order.push_back(i);
      }));
      EXPECT_EQ(order.size(), static_cast<std::size_t>(i + 1));
    }
    workerDone = true;
  });
  EXPECT_TRUE(pumpUntil([&] { return workerDone.load(); }));
  worker.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(Win32UiThread, ClosingReleasesAWaitingWorkerWithoutServingMessages) {
  Win32UiThread ui;
  std::atomic<bool> ran{false};
  std::atomic<bool> result{true};
  std::thread worker([&] { result = ui.runAndWait([&] { ran = true; }); });
  // The UI thread serves no messages: it switches the hand-off off and joins the worker, as
  // closing the link does.
  const auto deadline = std::chrono::steady_clock::now() + kPumpBound;
  while (ui.queuedTasks() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_EQ(ui.queuedTasks(), 1u);
  ui.setAccepting(false);
  worker.join();
  EXPECT_FALSE(result);
  pumpUntil([] { return false; }, 50ms);  // the posted message finds its task dropped
  EXPECT_FALSE(ran);
}

TEST(Win32UiThread, ADeviceEventWaitsForTheHandlerInItsMessageBox) {
  Win32UiThread ui;
  Win32MessageBoxes boxes(L"z3mq-setting-tool");
  Later later;
  std::vector<std::string> events;
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    ui.runAndWait([&] {
      events.push_back("handler opens a box");
      later.post([&] {
        HWND box = openBox(L"z3mq-setting-tool");
        events.push_back(box == nullptr ? "no box" : "box says " + boxText(box));
        // A device removal arrives while the box is open.
        ui.whenNoTaskRuns([&] { events.push_back("device removed"); });
        if (box != nullptr) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      });
      boxes.show("Black Mark 설정");
      events.push_back("handler done");
    });
    workerDone = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return workerDone.load() && events.size() == 4; }));
  worker.join();
  EXPECT_EQ(events, (std::vector<std::string>{"handler opens a box", "box says Black Mark 설정",
                                              "handler done", "device removed"}));
}

}  // namespace
}  // namespace z3mq
