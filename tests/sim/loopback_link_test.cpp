// The whole window on a simulated printer served in-process: the real receive worker, framer and
// hand-off carry the printer's answers, on every platform.

#include "sim/loopback_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/main_window_controls.h"
#include "framed/codec/frame.h"
#include "framed/network_page_ids.h"
#include "framed/print_settings_page_ids.h"
#include "sim/demo_printer.h"
#include "sim/simulated_printer.h"
#include "ui/headless/fake_clock.h"
#include "ui/headless/fake_timers.h"
#include "ui/headless/queued_ui_thread.h"
#include "ui/headless/recording_message_boxes.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using namespace main_window;
using Names = std::vector<std::string>;

// Looks up a model by USB vendor and product id; the four helpers below name the models the tests
// use.
const PrinterModel& modelOf(std::uint16_t vendorId, std::uint16_t productId) {
  return *findPrinterModel(vendorId, productId);
}
const PrinterModel& q470Serial() {
  return modelOf(0x28E9, 0x018A);
}
const PrinterModel& q470Usb() {
  return modelOf(0x0FE6, 0x8121);
}
const PrinterModel& z3mSerial() {
  return modelOf(0x045B, 0x5310);
}
const PrinterModel& z3mUsb() {
  return modelOf(0x045B, 0x5311);
}

// The requests of a Q470 connect or read of the printing page; serveAnswers compares them ignoring
// order.
const Names kQ470IdentityAndPrintSettings{
    "ReadModelName",     "ReadFirmwareVersion", "ReadFontVersion",  "ReadSerialNumber",
    "ReadPrintSettings", "ReadPaperSaving",     "ReadSettingItems", "ReadBlackMark"};

// Values that differ from the defaults, so the panels visibly show what the simulated printer
// sent.
SimOptions distinctOptions() {
  SimOptions options;
  options.q470.identity.serialNumber = "LOOP0001";
  options.q470.printSettings.blackMarkLengthMm = 50;
  options.q470.network.wifi.ssid = "LoopbackAP";
  options.z3m.identity.serialNumber = "LOOPZ3M01";
  return options;
}

// The program as a renderer puts it together, with the test's thread as the UI thread, fake time
// for the window's timers and the loopback link beneath.
struct LoopbackShell {
  explicit LoopbackShell(const PrinterModel& model, const SimOptions& options = distinctOptions())
      : link(model, options) {}

  FakeClock clock;
  FakeTimers timers{clock};
  QueuedUiThread uiThread;
  RecordingMessageBoxes messageBoxes;
  LoopbackLink link;
  // How many of the printer's requests serveAnswers has already matched.
  std::size_t requestsServed = 0;
  std::optional<App> app;  // last: destroyed first

  // Starts the window and lets its search connect.
  void start() {
    // The window is built over the shell's services, and its search starts on its own.
    app.emplace(ShellServices{link, uiThread, timers, clock, messageBoxes});
    // Fake time advances 1 ms at a time until the search timer stops, with 100 ticks at most.
    for (int tick = 0; tick < 100 && timers.isRunning(SearchWorkflow::kSearchTimer); ++tick) {
      timers.advance(1ms);
    }
  }
  Dialog& dialog() { return app->mainWindow().dialog(); }
  Dialog& page(Page which) { return app->mainWindow().pages().page(which); }

  // Hands over what the printer sends until done() holds, within a bound.
  bool serveUntil(const std::function<bool()>& done) {
    // A real-time bound, since the answers come from the receive worker's thread.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) uiThread.runNext(10ms);
    return done();
  }

  // Serves the answers until the printer has taken these requests (in any order: the window runs
  // its read chains side by side) since the last call and the window has handled as many answers.
  bool serveAnswers(Names expected) {
    const std::size_t from = requestsServed;
    const int repaintsBefore = uiThread.repaintRequests();
    const int answers = static_cast<int>(expected.size());
    const bool handled = serveUntil([&] {
      // Each handled answer is counted through at least one repaint request.
      return requests().size() >= from + expected.size() &&
             uiThread.repaintRequests() - repaintsBefore >= answers;
    });
    Names taken = requests(from);
    requestsServed += taken.size();
    // Both lists are sorted, so the comparison ignores order.
    std::sort(taken.begin(), taken.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(taken, expected);
    // False when the bound ran out or the requests differ.
    return handled && taken == expected;
  }

  // The requests the printer has taken, by name, from the index-th on.
  Names requests(std::size_t from = 0) {
    Names names;
    link.inspect([&](const SimulatedPrinter& printer) {
      for (const SimEvent& event : printer.events()) {
        if (event.kind == SimEventKind::Request) names.push_back(event.text);
      }
    });
    // The start is clamped, so an index past the end gives an empty list.
    return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
  }
};

struct ConnectCase {
  const char* name;
  // A function rather than a reference, so the case table can be built before any model lookup.
  const PrinterModel& (*model)();
  const char* deviceLabel;
  const char* linkTypeLabel;
  // Control id of the label that must show serialText.
  int serialLabel;
  const char* serialText;
};

class LoopbackConnect : public testing::TestWithParam<ConnectCase> {};

TEST_P(LoopbackConnect, SearchFindsTheSimulatedPrinterAndItsAnswersFillThePanel) {
  const ConnectCase& expected = GetParam();
  LoopbackShell shell(expected.model());
  shell.start();
  EXPECT_EQ(shell.dialog().text(kDeviceLabel), expected.deviceLabel);
  EXPECT_EQ(shell.dialog().text(kLinkTypeLabel), expected.linkTypeLabel);
  EXPECT_EQ(shell.dialog().text(kSearchButton), "Set Offline");
  // The opened device path contains the model's device id.
  EXPECT_TRUE(shell.link.session().devicePath.find(expected.model().deviceId) != std::string::npos)
      << shell.link.session().devicePath;
  // The serial number arrives later than the connect, so it is waited for.
  EXPECT_TRUE(shell.serveUntil([&] {
    return shell.dialog().text(expected.serialLabel) == expected.serialText;
  })) << shell.dialog().text(expected.serialLabel);
  EXPECT_TRUE(shell.messageBoxes.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Models, LoopbackConnect,
    testing::Values(
        ConnectCase{"Q470Serial", q470Serial, "Q470", "Serial Emulate", kQ470SerialLabel,
                    "SN: LOOP0001"},
        ConnectCase{"Q470Usb", q470Usb, "Q470", "Actual USB", kQ470SerialLabel, "SN: LOOP0001"},
        ConnectCase{"Z3MSerial", z3mSerial, "Z3M-P", "Serial Emulate", kZ3MSerialLabel,
                    "SN: LOOPZ3M01"},
        ConnectCase{"Z3MUsb", z3mUsb, "Z3M-P", "Actual USB", kZ3MSerialLabel, "SN: LOOPZ3M01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopbackWindow, Q470ReadOnBothTabs) {
  LoopbackShell shell(q470Usb());
  shell.start();
  Dialog& printing = shell.page(Page::Q470Printing);
  Dialog& network = shell.page(Page::Q470Network);
  // The connect itself reads identity and print settings.
  ASSERT_TRUE(shell.serveAnswers(kQ470IdentityAndPrintSettings));
  EXPECT_EQ(printing.text(print_page::kBlackMarkLength), "50");

  // Read on the printing tab repeats that same chain.
  ASSERT_TRUE(shell.dialog().userClick(kReadButton));
  EXPECT_TRUE(shell.serveAnswers(kQ470IdentityAndPrintSettings));

  // Selecting tab 1 reads the network groups.
  ASSERT_TRUE(shell.dialog().userSelectTab(kTabControl, 1));
  ASSERT_TRUE(shell.serveAnswers(
      {"ReadInterface (Ethernet)", "ReadInterface (Wi-Fi)", "ReadWifiSettings"}));
  EXPECT_EQ(network.text(network_page::kSsid), "LoopbackAP");
  ASSERT_TRUE(shell.dialog().userClick(kReadButton));
  // Read on the network tab runs both chains.
  Names chain = kQ470IdentityAndPrintSettings;
  chain.insert(chain.end(),
               {"ReadInterface (Ethernet)", "ReadInterface (Wi-Fi)", "ReadWifiSettings"});
  EXPECT_TRUE(shell.serveAnswers(chain));
  EXPECT_TRUE(shell.messageBoxes.texts().empty());
}

TEST(LoopbackWindow, Z3MReadsItsMenuIntoThePage) {
  SimOptions options = distinctOptions();
  options.z3m.menu[1] = 3 << 3;  // U.K.
  LoopbackShell shell(z3mSerial(), options);
  shell.start();
  constexpr int kCountryList = 1182;
  const Dialog& menu = shell.page(Page::MenuSwitch);
  // A Z3M connect makes these two legacy requests.
  ASSERT_TRUE(shell.serveAnswers({"information request", "menu read request"}));
  EXPECT_EQ(menu.selection(kCountryList), 3);
}

TEST(LoopbackWindow, SetOfflineInsideAMessageBoxClosesAtOnceAndTheWindowGoesOn) {
  LoopbackShell shell(z3mUsb());
  shell.start();
  // The two connect requests must have been taken before the write.
  ASSERT_TRUE(shell.serveUntil([&] { return shell.requests().size() == 2; }));
  // The acknowledgement's box is open while its handler runs: the user goes offline from there.
  shell.messageBoxes.whileOpen([&](const std::string&) {
    shell.dialog().userClick(kSearchButton);
    // The link is closed at once, while the box is still open.
    EXPECT_EQ(shell.link.session().opened, 0);
  });
  ASSERT_TRUE(shell.dialog().userClick(kWriteButton));
  ASSERT_TRUE(shell.serveUntil([&] { return !shell.messageBoxes.texts().empty(); }));
  EXPECT_EQ(shell.messageBoxes.texts(),
            std::vector<std::string>{"The MENU setting completed successfully."});
  EXPECT_EQ(shell.dialog().text(kDeviceLabel), "No Device");
  EXPECT_FALSE(shell.link.portValid());
  // No reset went to the printer: the link was closed when the box was dismissed.
  EXPECT_EQ(shell.requests(2), Names{"menu write request"});

  // Clears the hook, so the next box does nothing.
  shell.messageBoxes.whileOpen({});
  ASSERT_TRUE(shell.dialog().userClick(kSearchButton));  // Search Device connects again
  for (int tick = 0; tick < 100 && shell.timers.isRunning(SearchWorkflow::kSearchTimer); ++tick) {
    shell.timers.advance(1ms);
  }
  EXPECT_EQ(shell.dialog().text(kSearchButton), "Set Offline");
  // Two connect requests, the write, and two more from the reconnect make five.
  EXPECT_TRUE(shell.serveUntil([&] { return shell.requests().size() == 5; }));
}

// What the receive worker hands over, collected on its own thread.
class CollectingSink : public MessageSink {
 public:
  void onMessage(const Message& message) override {
    std::lock_guard lock(mutex_);
    messages_.push_back(message.bytes);
    // Wakes waitFor, which re-checks its predicate under the same mutex.
    changed_.notify_all();
  }
  void onReceiveEnded(std::string_view text) override {
    std::lock_guard lock(mutex_);
    endings_.emplace_back(text);
    changed_.notify_all();
  }
  bool waitFor(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    // Gives up after 10 s and returns whether the predicate holds.
    return changed_.wait_for(lock, 10s, done);
  }
  std::vector<std::vector<std::uint8_t>> messages() {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock.
    return messages_;
  }
  std::vector<std::string> endings() {
    std::lock_guard lock(mutex_);
    return endings_;
  }
  // Takes no lock, so it is only called from a waitFor predicate, which already holds the mutex.
  std::size_t messageCount() const { return messages_.size(); }  // inside waitFor only
  std::size_t endingCount() const { return endings_.size(); }    // inside waitFor only

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::vector<std::uint8_t>> messages_;
  std::vector<std::string> endings_;
};

const std::vector<std::uint8_t> kReadModelName =
    buildFrame(LinkKind::SerialEmulate, FramedCode::ReadModelName);

// A Q470 serial-emulation printer with these faults behind an open loopback channel.
struct LoopbackChannel {
  explicit LoopbackChannel(const std::function<void(SimFaults&)>& faults)
      : link(q470Serial(), with(faults)) {
    // The sink is set before open, so it is in place before the channel opens.
    link.setMessageSink(&sink);
    EXPECT_EQ(link.open(), 1);
  }
  // Default options with only the faults changed.
  static SimOptions with(const std::function<void(SimFaults&)>& faults) {
    SimOptions options;
    faults(options.faults);
    return options;
  }
  CollectingSink sink;
  LoopbackLink link;
};

TEST(LoopbackChannelTest, DelayedAnswerBehindNoiseWithStartBytesArrivesWholeAndOnce) {
  for (const std::vector<std::uint8_t>& noise : {std::vector<std::uint8_t>{0xEE, 0x01, 0x02},
                                                 {0x1B, 0x1B, 0x45, 0x02, 0x02},
                                                 {0x37, 0x59}}) {
    LoopbackChannel channel([&](SimFaults& f) {
      // The answer is delayed 30 ms and follows 60 ms after noise that holds frame-start bytes.
      f.answerDelay = 30ms;
      f.garbage = noise;
      f.garbagePause = 60ms;
    });
    ASSERT_TRUE(channel.link.write(kReadModelName));
    ASSERT_TRUE(channel.sink.waitFor([&] { return channel.sink.messageCount() == 1; }));
    const std::vector<std::uint8_t> answer = channel.sink.messages().front();
    // The message must arrive whole, with no noise attached.
    ASSERT_GE(answer.size(), 13u);
    EXPECT_EQ(readFrame(answer)->code, FramedCode::ReadModelName);
    // No answer is left pending afterwards.
    EXPECT_EQ(channel.link.session().responsePending, 0);
  }
}

TEST(LoopbackChannelTest, PrinterThatStopsReadingFailsTheWriteAtOnce) {
  // The printer takes one full frame plus 5 bytes, so the second write cannot finish.
  LoopbackChannel channel([](SimFaults& f) { f.stopReadingAfter = kReadModelName.size() + 5; });
  EXPECT_TRUE(channel.link.write(kReadModelName));
  EXPECT_FALSE(channel.link.write(kReadModelName));
  EXPECT_FALSE(channel.link.write(kReadModelName));
  // A failed write leaves the port valid.
  EXPECT_TRUE(channel.link.portValid());
}

TEST(LoopbackChannelTest, VanishedPrinterHangsUpOnceTakesNoWritesAndIsNotFoundAgain) {
  LoopbackChannel channel([](SimFaults& f) { f.vanishAfter = 1; });
  ASSERT_TRUE(channel.link.write(kReadModelName));
  // The hang-up is reported once, after the one answer.
  ASSERT_TRUE(channel.sink.waitFor([&] { return channel.sink.endingCount() == 1; }));
  EXPECT_EQ(channel.sink.messages().size(), 1u);
  EXPECT_EQ(channel.sink.endings(),
            std::vector<std::string>{"the printer hung up (" + channel.link.session().devicePath +
                                     "); no longer reading"});
  EXPECT_FALSE(channel.link.write(kReadModelName));
  // The link still closes and opens without error, but no second ending is reported.
  EXPECT_EQ(channel.link.close(), 0);
  EXPECT_EQ(channel.link.open(), 0);
  EXPECT_EQ(channel.sink.endings().size(), 1u);
}

TEST(LoopbackChannelTest, OpenAndCloseReturnWhatTheDeviceLinksReturn) {
  LoopbackLink link(q470Serial(), SimOptions{});
  // A write before open fails.
  EXPECT_FALSE(link.write(kReadModelName));
  EXPECT_EQ(link.close(), 1);
  // open returns 1 both times, so opening an open link counts as success too.
  EXPECT_EQ(link.open(), 1);
  EXPECT_EQ(link.open(), 1);
  EXPECT_TRUE(link.portValid());
  EXPECT_EQ(link.session().family, PrinterFamily::Q470);
  EXPECT_EQ(link.session().linkKind, LinkKind::SerialEmulate);
  EXPECT_EQ(link.session().deviceModel, &q470Serial());
  // The first close of an open link returns 0 and a second returns 1.
  EXPECT_EQ(link.close(), 0);
  EXPECT_EQ(link.close(), 1);
  EXPECT_FALSE(link.portValid());
}

TEST(DemoPrinter, AttachesAPrinterOfTheModelGivenThatTheSearchFinds) {
  const std::unique_ptr<LoopbackLink> link = attachLoopbackPrinter(z3mUsb());
  ASSERT_EQ(link->open(), 1);
  EXPECT_EQ(link->session().family, PrinterFamily::Z3M);
  EXPECT_EQ(link->session().linkKind, LinkKind::ActualUsb);
  link->inspect([](const SimulatedPrinter& printer) {
    EXPECT_EQ(printer.family(), PrinterFamily::Z3M);
    EXPECT_EQ(printer.linkKind(), LinkKind::ActualUsb);
    // The attached printer keeps the default Z3M serial number.
    EXPECT_EQ(printer.z3m().identity.serialNumber, Z3mState{}.identity.serialNumber);
  });
}

}  // namespace
}  // namespace z3mq
