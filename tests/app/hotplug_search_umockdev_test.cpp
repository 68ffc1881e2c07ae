// A printer plugged in while the window is offline, under umockdev: the udev monitor, the
// window's device-change handling and its search on the real link, with a simulated printer
// behind the device node.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/linux_link_shell.h"
#include "app/main_window_controls.h"
#include "link/linux/hotplug_monitor.h"
#include "link/linux/umockdev_testbed.h"
#include "sim/pty_printer.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using namespace main_window;
using namespace z3mq::testing;

constexpr auto kBound = 10s;

class HotplugSearch : public UmockdevTest, public LinuxLinkShell {
 protected:
  void SetUp() override {
    UmockdevTest::SetUp();
    if (IsSkipped()) return;
    monitor_.emplace();  // before the devices come, as in the running program
    start();
    timers.fire(SearchWorkflow::kSearchTimer);  // the search at start finds nothing
    ASSERT_EQ(dialog().text(kDeviceLabel), "No Device");
    ASSERT_FALSE(timers.isRunning(SearchWorkflow::kSearchTimer));
  }
  void TearDown() override {
    app.reset();
    printer_.reset();
    UmockdevTest::TearDown();
  }

  // Waits, within the bound, for the monitor to hear something, and hands the window every device
  // event it makes of it, as the GUI's notifier does.
  std::size_t deliverDeviceEvents() {
    pollfd readable{monitor_->fd(), POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(std::chrono::milliseconds(kBound).count())) != 1) {
      ADD_FAILURE() << "the monitor heard nothing";
      return 0;
    }
    const std::vector<DeviceEvent> events = monitor_->drain();
    for (const DeviceEvent& event : events) window().onDeviceChange(event);
    return events.size();
  }

  void servePrinterOn(const std::string& devnode) {
    SimOptions options;
    options.family = PrinterFamily::Z3M;
    options.z3m.identity.modelName = "Z3M Kasse";
    printer_ = std::make_unique<PtyPrinter>(SimulatedPrinter(options), ::dup(printerEnd(devnode)));
  }

  std::optional<HotplugMonitor> monitor_;

 private:
  std::unique_ptr<PtyPrinter> printer_;
};

TEST_F(HotplugSearch, APrintersNodeStartsTheSearchThatBringsItOnline) {
  const std::string device = usbDeviceSyspath("1-2").substr(4);  // without /sys
  ASSERT_TRUE(monitor_->valid());

  // Its USB device comes first, before the node exists: nothing to search for yet.
  add(usbDeviceDescription("1-2", presentIds(0x045B, 0x5310)));
  EXPECT_EQ(deliverDeviceEvents(), 0u);
  EXPECT_FALSE(timers.isRunning(SearchWorkflow::kSearchTimer));
  EXPECT_TRUE(window().log().lines().empty());

  // Then its node, once udev has set it up.
  add("P: " + device + "/1-2:1.0/tty/ttyACM0\nN: ttyACM0\nE: SUBSYSTEM=tty\n" +
      "E: DEVNAME=/dev/ttyACM0\n");
  servePrinterOn("/dev/ttyACM0");
  EXPECT_EQ(deliverDeviceEvents(), 1u);
  ASSERT_EQ(window().log().lines().size(), 1u);
  EXPECT_EQ(window().log().lines()[0].text, "Z3M USB CDC Connected: VID_045B&PID_5310\n");
  ASSERT_TRUE(timers.isRunning(SearchWorkflow::kSearchTimer));

  timers.fire(SearchWorkflow::kSearchTimer);  // opens the node and asks who is there
  ASSERT_EQ(link.session().opened, 1);
  ASSERT_TRUE(uiThread.runNext(kBound));  // the printer's answer
  EXPECT_EQ(dialog().text(kModelNameLabel), "Model Name: Z3M Kasse");
  timers.fire(SearchWorkflow::kSearchTimer);
  timers.fire(SearchWorkflow::kSearchTimer);
  EXPECT_EQ(dialog().text(kDeviceLabel), "Z3M-P");
  EXPECT_EQ(dialog().text(kLinkTypeLabel), "Serial Emulate");
  EXPECT_EQ(dialog().text(kSearchButton), "Set Offline");
}

}  // namespace
}  // namespace z3mq
