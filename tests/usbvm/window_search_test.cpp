// The window's search workflow on the real link and the real hot-plug monitor, run by the rig in
// the guest: a printer's node arrival starts the search that brings it online; its removal
// closes the channel once. Z3MQ_USBVM_PLUG and Z3MQ_USBVM_UNPLUG are the shell commands that
// plug in and unplug a served Z3M CDC printer (045B:5310).

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/linux_link_shell.h"
#include "app/main_window_controls.h"
#include "link/linux/hotplug_monitor.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using namespace main_window;

constexpr auto kBound = 20s;

class WindowSearch : public ::testing::Test, public LinuxLinkShell {
 protected:
  void SetUp() override {
    if (std::getenv("Z3MQ_USBVM_PLUG") == nullptr) GTEST_SKIP() << "runs in the usbvm rig only";
    start();
    timers.fire(SearchWorkflow::kSearchTimer);  // the search at start finds nothing
    ASSERT_EQ(dialog().text(kDeviceLabel), "No Device");
  }

  static void run(const char* command) { ASSERT_EQ(std::system(std::getenv(command)), 0); }

  // Hands the window the device events the monitor hears, as the GUI's notifier does, and lets
  // the UI thread run what the receive worker hands it, until done() or the bound.
  bool deliverUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd readable{monitor_.fd(), POLLIN, 0};
      if (::poll(&readable, 1, 20) == 1) {
        for (const DeviceEvent& event : monitor_.drain()) window().onDeviceChange(event);
      }
      uiThread.runPending();
    }
    return true;
  }

  std::size_t logLinesStartingWith(std::string_view start) {
    const auto& lines = window().log().lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const auto& line) { return line.text.starts_with(start); });
  }

  HotplugMonitor monitor_;
};

TEST_F(WindowSearch, ArrivalBringsThePrinterOnlineAndRemovalClosesItOnce) {
  ASSERT_TRUE(monitor_.valid());
  run("Z3MQ_USBVM_PLUG");
  ASSERT_TRUE(deliverUntil([&] { return timers.isRunning(SearchWorkflow::kSearchTimer); }));
  EXPECT_EQ(logLinesStartingWith("Z3M USB CDC Connected: VID_045B&PID_5310"), 1u);

  const std::string modelNameBefore = dialog().text(kModelNameLabel);
  timers.fire(SearchWorkflow::kSearchTimer);  // opens the node and asks who is there
  ASSERT_EQ(link.session().opened, 1);
  // The printer's answer.
  ASSERT_TRUE(deliverUntil([&] { return dialog().text(kModelNameLabel) != modelNameBefore; }));
  timers.fire(SearchWorkflow::kSearchTimer);
  timers.fire(SearchWorkflow::kSearchTimer);
  EXPECT_EQ(dialog().text(kDeviceLabel), "Z3M-P");
  EXPECT_EQ(dialog().text(kLinkTypeLabel), "Serial Emulate");
  EXPECT_EQ(dialog().text(kSearchButton), "Set Offline");

  run("Z3MQ_USBVM_UNPLUG");
  ASSERT_TRUE(deliverUntil([&] { return link.session().opened == 0; }));
  EXPECT_TRUE(deliverUntil([&] { return timers.isRunning(SearchWorkflow::kSearchTimer); }));
  timers.fire(SearchWorkflow::kSearchTimer);  // the search after the removal finds nothing
  EXPECT_EQ(dialog().text(kDeviceLabel), "No Device");
  EXPECT_EQ(logLinesStartingWith("Z3M CDC disconnected: VID_045B&PID_5310"), 1u);
  EXPECT_LE(logLinesStartingWith("the printer hung up"), 1u);
  for (const auto& line : window().log().lines()) std::cout << "log: " << line.text;
}

}  // namespace
}  // namespace z3mq
