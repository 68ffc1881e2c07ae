// The headless application end to end with a scripted Z3M printer behind a fake link.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/main_window_controls.h"
#include "legacy/codec/menu_items.h"
#include "legacy/response_body.h"
#include "support/headless_shell.h"
#include "support/scripted_z3m_printer.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using namespace main_window;
using Bytes = std::vector<std::uint8_t>;

const Bytes kInformationRequest{0x01, 0x02, 0x01, 0x00, 0x49, 0x00, 0x03, 0x04};
const Bytes kMenuReadRequest{0x01, 0x02, 0x01, 0x00, 0x49, 0xFF, 0x03, 0x04};
const Bytes kDefaultMenuWrite{0x01, 0x02, 0x0B, 0x00, 0x53, 0xFF, 0x09, 0x00, 0x00,
                              0x00, 0x6B, 0x00, 0x26, 0x29, 0x00, 0x00, 0x03, 0x04};
const Bytes kResetRequest{0x01, 0x02, 0x03, 0x00, 0x53, 0xC0, 0x01, 0xFF, 0x03, 0x04};

// Returns the text of the item selected in one of the page's lists, or "(none)" when the selection
// is negative, so a failed expectation prints a readable value instead of indexing the items with
// -1.
std::string selectedText(const Dialog& page, int listId) {
  const int index = page.selection(listId);
  return index < 0 ? std::string("(none)") : page.items(listId)[static_cast<std::size_t>(index)];
}

// Gives each test its own scripted printer and headless shell. The printer is declared before the
// shell, so the shell, whose link can hold a pointer to the printer, is destroyed first.
class Z3MScenarioTest : public testing::Test {
 protected:
  // Starts the program with a printer attached and lets the search report it, without handing
  // over any answer yet.
  void startOnline(std::uint16_t productId = 0x5311, ScriptedPrinter* printer = nullptr) {
    // With the default null printer nothing ever answers.
    // WriteBeforeAnyMenuResponseSendsTheDefaults and ModuleNotReadyIsTheOnlyEffect rely on this to
    // drive the window by hand.
    shell.link.attach(0x045B, productId, printer);
    shell.start();
    shell.runSearch();
  }
  // Online, identified, and the menu read into the page.
  void startReadIn() {
    startOnline(0x5311, &printer);
    // Delivering every queued answer hands over the identity first. The identity makes the window
    // send the menu read request, and that answer fills the menu page. Clearing writes and message
    // boxes afterwards means later expectations see only what the test itself causes.
    shell.link.deliver();
    shell.link.clearWrites();
    shell.messageBoxes.clear();
  }

  ScriptedZ3MPrinter printer;
  HeadlessShell shell;
};

// Before the first tick the window is already searching: the search button is disabled, only the
// "Menu Setting" tab exists, and only the fifth page is shown.
TEST_F(Z3MScenarioTest, StartUpWaitsForTheFirstTickThenFindsNoPrinter) {
  shell.start();
  Dialog& window = shell.dialog();
  EXPECT_EQ(window.text(kDeviceLabel), "Searching...");
  EXPECT_FALSE(window.isEnabled(kSearchButton));
  EXPECT_EQ(window.items(kTabControl), std::vector<std::string>{"Menu Setting"});
  EXPECT_EQ(shell.visiblePages(), (std::vector<bool>{false, false, false, false, true}));
  for (int id :
       {kComPortList, kBaudRateList, kOpenButton, kCloseButton, kComPortLabel, kBaudRateLabel}) {
    EXPECT_FALSE(window.isVisible(id)) << id;
  }
  EXPECT_TRUE(shell.timers.isRunning(MainWindow::kSecondsTimer));

  // No device is attached, so running the shell lets the search give up. It reports "No Device",
  // enables the button again, stops its timer and returns to state 0 without writing a byte.
  shell.run();
  EXPECT_EQ(window.text(kDeviceLabel), "No Device");
  EXPECT_EQ(window.text(kLinkTypeLabel), "USB type not found");
  EXPECT_TRUE(window.isEnabled(kSearchButton));
  EXPECT_FALSE(shell.timers.isRunning(SearchWorkflow::kSearchTimer));
  EXPECT_EQ(shell.window().search().searchState, 0);
  EXPECT_TRUE(shell.link.writes().empty());
  // Stray timer ids change nothing; timer 1 counts seconds.
  shell.timers.fire(7);
  EXPECT_EQ(shell.window().search().elapsedSeconds, 0);
  // Advancing the fake time by 2000 ms fires the seconds timer twice, so the count goes from 0 to
  // 2.
  shell.timers.advance(2000ms);
  EXPECT_EQ(shell.window().search().elapsedSeconds, 2);
  // Selecting the only tab changes nothing; the default page stays.
  EXPECT_FALSE(window.userSelectTab(kTabControl, 0));
  EXPECT_EQ(shell.visiblePages(), (std::vector<bool>{false, false, false, false, true}));
}

// One attached Z3M variant: name becomes the suffix of the test name, productId is handed to
// link.attach, and linkText is the link label expected for it.
struct Z3MDevice {
  const char* name;
  std::uint16_t productId;
  const char* linkText;
};

class Z3MStartUpTest : public Z3MScenarioTest, public testing::WithParamInterface<Z3MDevice> {};

TEST_P(Z3MStartUpTest, ReportsThePrinterAndAsksWhoItIs) {
  // The search writes exactly one request, kInformationRequest, and marks one response as pending.
  // It also switches the tabs to the first page, whatever the product id.
  startOnline(GetParam().productId);
  Dialog& window = shell.dialog();
  EXPECT_EQ(window.text(kDeviceLabel), "Z3M-P");
  EXPECT_EQ(window.text(kLinkTypeLabel), GetParam().linkText);
  EXPECT_EQ(window.text(kSearchButton), "Set Offline");
  EXPECT_TRUE(window.isEnabled(kSearchButton));
  EXPECT_FALSE(shell.timers.isRunning(SearchWorkflow::kSearchTimer));
  EXPECT_EQ(shell.visiblePages(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(shell.link.writes(), std::vector<Bytes>{kInformationRequest});
  EXPECT_EQ(shell.window().session().responsePending, 1);
  // The fake clock recorded exactly one sleep, of 1000 ms, during start-up and search.
  EXPECT_EQ(shell.clock.sleeps(), std::vector<std::chrono::milliseconds>{1000ms});
  for (int id : {kDoubleByteFontLabel, kUpdateDateLabel, kZ3MSerialLabel, kPartitionLabel}) {
    EXPECT_TRUE(window.isVisible(id)) << id;
  }
  // The Z3M labels are shown and the Q470 serial label stays hidden.
  EXPECT_FALSE(window.isVisible(kQ470SerialLabel));
}

// The lambda names each instance after Z3MDevice::name, giving for example
// Devices/Z3MStartUpTest.ReportsThePrinterAndAsksWhoItIs/PrinterClass. The two ids give "Actual
// USB" for 0x5311 and "Serial Emulate" for 0x5310.
INSTANTIATE_TEST_SUITE_P(Devices, Z3MStartUpTest,
                         testing::Values(Z3MDevice{"PrinterClass", 0x5311, "Actual USB"},
                                         Z3MDevice{"SerialEmulation", 0x5310, "Serial Emulate"}),
                         [](const auto& info) { return std::string(info.param.name); });

// retried tells whether the check at the second search tick is expected to close the link and fall
// back to searching.
struct SearchTimeoutCase {
  const char* name;
  int secondsCounted;  // between the probe and the check
  bool retried;
};

class SearchTimeoutTest : public Z3MScenarioTest,
                          public testing::WithParamInterface<SearchTimeoutCase> {};

// The search gives a probe 3 seconds: only a check that has counted more than that closes the
// channel and connects again.
TEST_P(SearchTimeoutTest, OnlyAProbePastThreeSecondsIsRetried) {
  const bool retried = GetParam().retried;
  // No scripted printer is attached, so nothing answers the probe. The search timer is fired by
  // hand: once to connect, then secondsCounted seconds ticks, then once more to check.
  shell.link.attach(0x045B, 0x5311);
  shell.start();
  shell.timers.fire(SearchWorkflow::kSearchTimer);  // connect
  for (int second = 0; second < GetParam().secondsCounted; ++second) {
    shell.timers.fire(MainWindow::kSecondsTimer);
  }
  shell.timers.fire(SearchWorkflow::kSearchTimer);  // check
  // With 3 counted seconds the check waits, leaving state 3 and no close. With 4 it closes the
  // link once, goes back to state 1 and resets both labels.
  EXPECT_EQ(shell.link.closeCount(), retried ? 1 : 0);
  EXPECT_FALSE(shell.window().search().printerOnline);
  EXPECT_EQ(shell.window().search().searchState, retried ? 1 : 3);
  if (retried) {
    EXPECT_EQ(shell.dialog().text(kDeviceLabel), "No device");
    EXPECT_EQ(shell.dialog().text(kLinkTypeLabel), "USB type not found");
  }
  // Finishing the search connects in both cases. Only the retried case opened the link twice.
  shell.runSearch();
  EXPECT_EQ(shell.link.openCount(), retried ? 2 : 1);
  EXPECT_TRUE(shell.window().search().printerOnline);
  EXPECT_EQ(shell.dialog().text(kDeviceLabel), "Z3M-P");
}

// The two cases sit on either side of the limit: 3 seconds is not past it, 4 is.
INSTANTIATE_TEST_SUITE_P(Seconds, SearchTimeoutTest,
                         testing::Values(SearchTimeoutCase{"ExactlyThree", 3, false},
                                         SearchTimeoutCase{"PastThree", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Z3MScenarioTest, IdentityFillsThePanelLogsAndReadsTheMenu) {
  startOnline(0x5311, &printer);
  // deliver(1) hands over only the first queued answer, the identity, and returns how many it
  // delivered. The assertion stops the test if the printer queued nothing.
  ASSERT_EQ(shell.link.deliver(1), 1u);
  Dialog& window = shell.dialog();
  EXPECT_EQ(window.text(kModelNameLabel), "Model Name: Z3M-80");
  EXPECT_EQ(window.text(kFirmwareLabel), "FW Version: V1.02");
  EXPECT_EQ(window.text(kUpdateDateLabel), "Update date: 2024-01-15");
  EXPECT_EQ(window.text(kZ3MSerialLabel), "SN: SN0001");
  EXPECT_EQ(window.text(kPartitionLabel), "Partition Info: P2");
  EXPECT_EQ(window.text(kSingleByteFontLabel), "Font Version Single Byte: S01.02.03");
  EXPECT_EQ(window.text(kDoubleByteFontLabel), "Double Byte: D04.05.06");
  EXPECT_EQ(shell.window().log().lines(),
            (std::vector<ColouredText>{{1, "Test Tool Conneted!!\n"}}));
  EXPECT_TRUE(shell.window().search().identityReceived);
  // The identity answer alone makes the window send the menu read request; no click is involved.
  EXPECT_EQ(shell.link.writes(), (std::vector<Bytes>{kInformationRequest, kMenuReadRequest}));
  EXPECT_EQ(shell.uiThread.repaintRequests(), 1);
}

// The probe of the search goes out the way every other request does: not taken, it is named.
TEST_F(Z3MScenarioTest, RequestsThePrinterDoesNotTakeAreLoggedInRed) {
  shell.link.attach(0x045B, 0x5311, &printer);
  // failWritesFrom(0) makes every write fail from the very first one, so even the search probe is
  // refused and logged with colour 0 under its request name.
  shell.link.failWritesFrom(0);
  shell.start();
  shell.runSearch();
  EXPECT_EQ(shell.window().log().lines(),
            (std::vector<ColouredText>{{0, "Write failed: information request\n"}}));

  // The Write button still handles the click; the refused menu write adds its own red line.
  ASSERT_TRUE(shell.dialog().userClick(kWriteButton));
  EXPECT_EQ(shell.window().log().lines().back(),
            (ColouredText{0, "Write failed: menu write request\n"}));
}

TEST_F(Z3MScenarioTest, MenuSwitchResponseSetsThePage) {
  startReadIn();
  const Dialog& page = shell.page(Page::MenuSwitch);
  // The list ids are the page's control ids. The selected texts come from the menu that the
  // scripted printer answers with.
  EXPECT_EQ(selectedText(page, 1166), "Page 16 WPC1252");
  EXPECT_EQ(selectedText(page, 1182), "U.K.");
  EXPECT_EQ(selectedText(page, 1270), "Swap A+B and C+D");
  EXPECT_EQ(selectedText(page, 1187), "58mm (2inch)");
  EXPECT_EQ(selectedText(page, 1247), "57600");
  EXPECT_EQ(selectedText(page, 1254), "WiFi Station");
  EXPECT_EQ(selectedText(page, 1255), "P220VBB-1");
  // Of the eight check boxes starting at kFirstMenuCheckId, only 1080 and 1087 end up checked.
  for (int id = kFirstMenuCheckId; id < kFirstMenuCheckId + 8; ++id) {
    EXPECT_EQ(page.isChecked(id), id == 1080 || id == 1087) << id;
  }
}

TEST_F(Z3MScenarioTest, WriteBeforeAnyMenuResponseSendsTheDefaults) {
  startOnline();  // a printer that never answers
  shell.link.clearWrites();
  // No menu answer has arrived, so the write carries the page's initial values. It must match
  // kDefaultMenuWrite byte for byte and leave one response pending.
  ASSERT_TRUE(shell.dialog().userClick(kWriteButton));
  EXPECT_EQ(shell.link.writes(), std::vector<Bytes>{kDefaultMenuWrite});
  EXPECT_EQ(shell.window().session().responsePending, 1);
}

TEST_F(Z3MScenarioTest, WriteSendsTheReadMenuBack) {
  startReadIn();
  ASSERT_TRUE(shell.dialog().userClick(kWriteButton));
  const std::vector<Bytes> writes = shell.link.writes();
  ASSERT_EQ(writes.size(), 1u);
  // The menu is compared without the first seven and the last two bytes of the frame. For an
  // 18-byte frame like kDefaultMenuWrite this keeps the nine bytes at indices 7 to 15.
  EXPECT_EQ(Bytes(writes[0].begin() + 7, writes[0].end() - 2),
            Bytes(printer.menu.begin(), printer.menu.end()));
}

TEST_F(Z3MScenarioTest, AcknowledgedWriteResetsOnceTheBoxIsDismissed) {
  startReadIn();
  std::vector<Bytes> writesWhileOpen;
  // The callback runs while the success box is open. It captures the writes at that moment, which
  // proves the reset is written only after the box is dismissed.
  shell.messageBoxes.whileOpen([&](const std::string&) { writesWhileOpen = shell.link.writes(); });
  shell.dialog().userClick(kWriteButton);
  shell.link.deliver();
  EXPECT_EQ(shell.messageBoxes.texts(),
            std::vector<std::string>{"The MENU setting completed successfully."});
  ASSERT_EQ(writesWhileOpen.size(), 1u);
  EXPECT_EQ(shell.link.writes(), (std::vector<Bytes>{writesWhileOpen[0], kResetRequest}));
  EXPECT_EQ(shell.window().log().lines().back(), (ColouredText{1, "Reset Printer Device\n"}));
}

// The driver accepts the reset, but the printer stopped taking data after acknowledging the
// write: the reset is named in red before the window's own line.
TEST_F(Z3MScenarioTest, AResetThePrinterDoesNotTakeIsLoggedInRed) {
  startReadIn();
  // While the box is open the link stops taking writes, so the reset written after dismissal is
  // refused. The window still adds its own "Reset Printer Device" line after the failure line.
  shell.messageBoxes.whileOpen([&](const std::string&) { shell.link.takeWrites(false); });
  shell.dialog().userClick(kWriteButton);
  shell.link.deliver();
  const auto lines = shell.window().log().lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<ColouredText>(lines.end() - 2, lines.end()),
            (std::vector<ColouredText>{{0, "Write failed: reset request\n"},
                                       {1, "Reset Printer Device\n"}}));
}

TEST_F(Z3MScenarioTest, RefusedWriteOnlySaysSo) {
  startReadIn();
  // With refuseWrites the scripted printer answers the menu write with a refusal. The window shows
  // the failure box and sends no reset.
  printer.refuseWrites = true;
  shell.dialog().userClick(kWriteButton);
  shell.link.deliver();
  EXPECT_EQ(shell.messageBoxes.texts(), std::vector<std::string>{"Failed to write!!"});
  EXPECT_EQ(shell.link.writes().size(), 1u);  // the write itself, no reset
}

TEST_F(Z3MScenarioTest, ModuleNotReadyIsTheOnlyEffect) {
  startOnline();
  shell.link.clearWrites();
  // For this answer the only effect is a message box. The labels, the identity flag, the writes
  // and the log all stay as they were.
  shell.link.receive({MessageKind::Legacy, ResponseBody(0x00).byte(0x15).text("x").packet()});
  shell.link.deliver();
  EXPECT_EQ(shell.messageBoxes.texts(), std::vector<std::string>{"ESP32 Module not ready"});
  EXPECT_EQ(shell.dialog().text(kModelNameLabel), "Model Name:");
  EXPECT_FALSE(shell.window().search().identityReceived);
  EXPECT_TRUE(shell.link.writes().empty());
  EXPECT_TRUE(shell.window().log().lines().empty());
}

TEST_F(Z3MScenarioTest, SetOfflineClosesWithoutSearching) {
  startReadIn();
  // Clicking the search button while online goes offline: the session is closed and the labels and
  // button return to their searching-off texts.
  ASSERT_TRUE(shell.dialog().userClick(kSearchButton));
  Dialog& window = shell.dialog();
  EXPECT_EQ(shell.window().session().opened, 0);
  EXPECT_FALSE(shell.window().search().printerOnline);
  EXPECT_EQ(window.text(kSearchButton), "Search Device");
  EXPECT_EQ(window.text(kDeviceLabel), "No Device");
  EXPECT_EQ(window.text(kLinkTypeLabel), "USB type not found");
  // Running another 10 ms opens nothing more, so going offline does not start a new search on its
  // own.
  shell.run(10ms);
  EXPECT_EQ(shell.link.openCount(), 1);
  // The page keeps what it showed.
  EXPECT_EQ(selectedText(shell.page(Page::MenuSwitch), 1182), "U.K.");
}

TEST_F(Z3MScenarioTest, SearchDeviceAfterGoingOfflineConnectsAgain) {
  startReadIn();
  shell.dialog().userClick(kSearchButton);
  // The second click starts a new search, which opens the link a second time and brings back "Set
  // Offline".
  shell.dialog().userClick(kSearchButton);
  EXPECT_EQ(shell.dialog().text(kDeviceLabel), "Searching...");
  shell.runSearch();
  EXPECT_EQ(shell.link.openCount(), 2);
  EXPECT_EQ(shell.dialog().text(kSearchButton), "Set Offline");
}

TEST_F(Z3MScenarioTest, PrintButtonsOfTheMenuPage) {
  startOnline(0x5311, &printer);
  Dialog& page = shell.page(Page::MenuSwitch);
  shell.link.clearWrites();
  page.userClick(1161);  // Print ASCII before the printer has answered: nothing
  EXPECT_TRUE(shell.link.writes().empty());
  shell.link.deliver();
  shell.link.clearWrites();
  page.userClick(1161);
  ASSERT_EQ(shell.link.writes().size(), 1u);
  // Once the identity is in, Print ASCII writes a single 95-byte block whose last byte is 0x0A.
  EXPECT_EQ(shell.link.writes()[0].size(), 95u);
  EXPECT_EQ(shell.link.writes()[0].back(), 0x0A);

  shell.dialog().userClick(kSearchButton);  // offline: the port is closed
  shell.link.clearWrites();
  page.userClick(1161);
  // Both print buttons write nothing while the port is closed. The last log line afterwards is
  // "Print Setting Page".
  page.userClick(1030);
  EXPECT_TRUE(shell.link.writes().empty());
  EXPECT_EQ(shell.window().log().lines().back(), (ColouredText{1, "Print Setting Page\n"}));
}

TEST_F(Z3MScenarioTest, ReadAndWriteDoNothingWithoutAFamily) {
  shell.start();
  // The search ends with no device, so no printer family is known. Read and Write then send
  // nothing and leave no response pending.
  shell.run();
  shell.dialog().userClick(kReadButton);
  shell.dialog().userClick(kWriteButton);
  EXPECT_TRUE(shell.link.writes().empty());
  EXPECT_EQ(shell.window().session().responsePending, 0);
}

TEST_F(Z3MScenarioTest, UnselectedListIsSentAsZeroAndLogged) {
  startOnline();
  shell.link.clearWrites();
  // A decoded print density of 7 has no item.
  shell.link.receive({MessageKind::Legacy, ResponseBody(0xFF)
                                               .byte(0x09)
                                               .byte(0x00)
                                               .byte(0x00)
                                               .byte(0x00)
                                               .byte(0xEB)
                                               .byte(0x00)
                                               .byte(0x26)
                                               .byte(0x29)
                                               .byte(0x00)
                                               .byte(0x00)
                                               .packet()});
  shell.link.deliver();
  // List 1188 has nothing selected after the answer above.
  EXPECT_EQ(shell.page(Page::MenuSwitch).selection(1188), -1);
  shell.dialog().userClick(kWriteButton);
  // This differs from kDefaultMenuWrite only in the byte at index 10. The window also logs the
  // empty list with colour 2.
  const Bytes densityAsZero{0x01, 0x02, 0x0B, 0x00, 0x53, 0xFF, 0x09, 0x00, 0x00,
                            0x00, 0x0B, 0x00, 0x26, 0x29, 0x00, 0x00, 0x03, 0x04};
  EXPECT_EQ(shell.link.writes(), std::vector<Bytes>{densityAsZero});
  EXPECT_EQ(shell.window().log().lines().back(),
            (ColouredText{2, "Print density has no selection: sent as 0\n"}));
}

TEST_F(Z3MScenarioTest, AuxiliaryReportsGoToTheLogInBlue) {
  startOnline();
  // Two auxiliary reports give three log lines, all with colour 1, and one repaint request each.
  shell.link.receive(
      {MessageKind::AuxReport,
       {0x37, 0x59, 0x31, 0x32, 0x1F, 0x33, 0x34, 0x1F, 0x31, 0x1F, 0x41, 0x45, 0x31, 0x00}});
  shell.link.receive(
      {MessageKind::AuxReport, {0x37, 0x59, 0x31, 0x1F, 0x32, 0x1F, 0x30, 0x1F, 0x41, 0x00}});
  shell.link.deliver();
  EXPECT_EQ(shell.window().log().lines(),
            (std::vector<ColouredText>{
                {1, "datamatrix infomation received\n"},
                {1, "H Size(12) V Size(34) Other info(A) Error info(E1)\n"},
                {1, "data is invalid!!\n"},
            }));
  EXPECT_EQ(shell.uiThread.repaintRequests(), 2);
}

TEST(MainWindowKeys, EnterAndEscapeNeverReachTheDialog) {
  struct Case {
    int virtualKey;
    bool consumed;
  };
  // Of the keys tried, only 13 and 27 are consumed; 9, 32 and 65 are passed on.
  for (const Case c :
       {Case{13, true}, Case{27, true}, Case{9, false}, Case{32, false}, Case{65, false}}) {
    EXPECT_EQ(mainWindowConsumesKeyDown(c.virtualKey), c.consumed) << c.virtualKey;
  }
}

TEST(MainWindowSystemMenu, AboutItem) {
  EXPECT_EQ(aboutMenuItemText(), "z3mq 정보(&A)...");
  // The about command accepts 0x10 and 0x1F and rejects 0x20 and 0xF060.
  EXPECT_TRUE(isAboutCommand(0x10));
  EXPECT_TRUE(isAboutCommand(0x1F));
  EXPECT_FALSE(isAboutCommand(0x20));
  EXPECT_FALSE(isAboutCommand(0xF060));  // Close
}

}  // namespace
}  // namespace z3mq
