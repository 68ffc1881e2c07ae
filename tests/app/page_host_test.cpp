// Page visibility and tab items through the main window, with a Q470 family that records what the
// shell asks of it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_controls.h"
#include "support/headless_shell.h"

namespace z3mq {
namespace {

using namespace main_window;

// A Q470Family without printer state: each call from the main window is counted or copied into a
// Calls record that the test owns and reads.
class RecordingQ470Family : public Q470Family {
 public:
  struct Calls {
    int reads = 0;
    std::vector<int> writes;  // current tab of each
    // Copied out of the span, which does not own its bytes, so each answer stays readable after
    // delivery returns.
    std::vector<std::vector<std::uint8_t>> answers;
    int networkCapabilityApplied = 0;
    // Set by createPages during start; gives tests the shell's tab host, main window and log.
    std::optional<Q470Shell> shell;
  };

  // calls must outlive the family; the fixture declares q470 before shell, so shell is destroyed
  // first.
  explicit RecordingQ470Family(Calls& calls) : calls_(calls) {}

  void createPages(const Q470Shell& shell) override {
    calls_.shell.emplace(shell);
    // Two empty pages whose templates carry only an id; printingPage and networkPage dereference
    // these, so createPages must have run.
    printing_.emplace(DialogTemplate{.id = 156});
    network_.emplace(DialogTemplate{.id = 157});
  }
  Dialog& printingPage() override { return *printing_; }
  Dialog& networkPage() override { return *network_; }
  void read() override { ++calls_.reads; }
  void write(int currentTab) override { calls_.writes.push_back(currentTab); }
  void onFramedAnswer(std::span<const std::uint8_t> answer) override {
    calls_.answers.emplace_back(answer.begin(), answer.end());
  }
  void applyNetworkCapability() override { ++calls_.networkCapabilityApplied; }
  // Defaults and a no-op show: these tests check which page is visible, not what a page displays.
  PrintSettings printSettings() const override { return {}; }
  NetworkSettings networkSettings() const override { return {}; }
  void show(const PrintSettings&, const NetworkSettings&, const NetworkGroups&) override {}

 private:
  Calls& calls_;
  std::optional<Dialog> printing_;
  std::optional<Dialog> network_;
};

using Visible = std::vector<bool>;  // the five pages in creation order

class PageHostTest : public testing::Test {
 protected:
  // createPages has already run by the time this returns.
  void start() { shell.start(std::make_unique<RecordingQ470Family>(q470)); }
  // Goes offline if online, then searches for the given device.
  void connect(std::uint16_t vendorId, std::uint16_t productId) {
    // An online printer is first taken offline by the same button, so each connect opens the link
    // anew; two calls give openCount 2.
    if (shell.window().search().printerOnline) shell.dialog().userClick(kSearchButton);
    shell.link.attach(vendorId, productId);
    // The button is clicked only while searchState is 0; in any other state runSearch is called
    // without a click.
    if (shell.window().search().searchState == 0) shell.dialog().userClick(kSearchButton);
    shell.runSearch();
  }
  void connectQ470() { connect(0x28E9, 0x018A); }
  void connectZ3M() { connect(0x045B, 0x5310); }

  Visible visible() {
    Visible v;
    // Collected in the order pages() gives, which is the order the Visible constants below assume.
    for (const Dialog* page : shell.window().pages().pages()) v.push_back(page->isDialogVisible());
    return v;
  }
  std::vector<std::string> tabs() { return shell.dialog().items(kTabControl); }
  int currentTab() { return shell.dialog().currentTab(kTabControl); }

  RecordingQ470Family::Calls q470;
  HeadlessShell shell;
};

// Only index 0 is visible: what a Z3M connection shows on either tab.
const Visible kMenuSwitchPage{true, false, false, false, false};
// Only index 2 is visible: the Q470 page under tab 0.
const Visible kPrintingPage{false, false, true, false, false};
// Only index 3 is visible: the Q470 page under tab 1.
const Visible kNetworkPage{false, false, false, true, false};
const std::vector<std::string> kBothTabs{"Menu Setting", "Ethernet / Wireless"};

TEST_F(PageHostTest, Q470ConnectionAddsTheNetworkTabAndAsksForTheModelName) {
  start();
  connectQ470();
  Dialog& window = shell.dialog();
  EXPECT_EQ(window.text(kDeviceLabel), "Q470");
  EXPECT_EQ(window.text(kLinkTypeLabel), "Serial Emulate");
  EXPECT_EQ(window.text(kSearchButton), "Set Offline");
  EXPECT_EQ(tabs(), kBothTabs);
  EXPECT_EQ(currentTab(), 0);
  EXPECT_EQ(visible(), kPrintingPage);
  // This read comes from the connection itself, before any READ click.
  EXPECT_EQ(q470.reads, 1);
  EXPECT_TRUE(window.isVisible(kQ470SerialLabel));
  for (int id : {kDoubleByteFontLabel, kUpdateDateLabel, kZ3MSerialLabel, kPartitionLabel}) {
    EXPECT_FALSE(window.isVisible(id)) << id;
  }
  EXPECT_TRUE(window.isVisible(kModelNameLabel));
}

TEST_F(PageHostTest, TabChangesFollowTheFamily) {
  start();
  connectQ470();
  ASSERT_TRUE(shell.dialog().userSelectTab(kTabControl, 1));
  EXPECT_EQ(visible(), kNetworkPage);
  // Applied only on switching to tab 1; going back to tab 0 leaves the count at 1.
  EXPECT_EQ(q470.networkCapabilityApplied, 1);
  ASSERT_TRUE(shell.dialog().userSelectTab(kTabControl, 0));
  EXPECT_EQ(visible(), kPrintingPage);
  EXPECT_EQ(q470.networkCapabilityApplied, 1);
}

TEST_F(PageHostTest, SecondQ470ConnectionKeepsOneNetworkTab) {
  start();
  connectQ470();
  connectQ470();
  // Two opens but still two tabs: a repeated Q470 connection adds no second network tab.
  EXPECT_EQ(shell.link.openCount(), 2);
  EXPECT_EQ(tabs(), kBothTabs);
}

TEST_F(PageHostTest, Q470ConnectionWhileOnTheNetworkTabShowsThePrintingPageUnderIt) {
  start();
  connectQ470();
  shell.dialog().userSelectTab(kTabControl, 1);
  connectQ470();
  // The tab control stays on item 1 with the printing page beneath it; selecting tab 0 and then
  // tab 1 brings the network page back.
  EXPECT_EQ(currentTab(), 1);
  EXPECT_EQ(visible(), kPrintingPage);
  shell.dialog().userSelectTab(kTabControl, 0);
  shell.dialog().userSelectTab(kTabControl, 1);
  EXPECT_EQ(visible(), kNetworkPage);
}

TEST_F(PageHostTest, Z3MAfterQ470KeepsTheNetworkTabButNeverLeavesTheMenuPage) {
  start();
  connectQ470();
  connectZ3M();
  EXPECT_EQ(tabs(), kBothTabs);
  EXPECT_EQ(visible(), kMenuSwitchPage);
  shell.dialog().userSelectTab(kTabControl, 1);
  EXPECT_EQ(visible(), kMenuSwitchPage);
  // Tab changes under a Z3M printer do not reach the Q470 family.
  EXPECT_EQ(q470.networkCapabilityApplied, 0);
  shell.dialog().userSelectTab(kTabControl, 0);
  EXPECT_EQ(visible(), kMenuSwitchPage);
}

TEST_F(PageHostTest, DisconnectingNeverBringsTheDefaultPageBack) {
  start();
  connectQ470();
  shell.dialog().userClick(kSearchButton);
  EXPECT_EQ(visible(), kPrintingPage);
}

TEST_F(PageHostTest, DroppingTheNetworkTabLeavesThePrintingPage) {
  start();
  connectQ470();
  Q470TabHost& host = q470.shell->tabs;
  host.dropNetworkTab();
  EXPECT_EQ(tabs(), std::vector<std::string>{"Menu Setting"});
  EXPECT_EQ(visible(), kPrintingPage);
  // A second drop finds one tab and leaves current item 0.
  host.dropNetworkTab();
  EXPECT_EQ(tabs(), std::vector<std::string>{"Menu Setting"});
  EXPECT_EQ(host.currentTabItem(), 0);
  // The next Q470 printer gets it back.
  connectQ470();
  EXPECT_EQ(tabs(), kBothTabs);
}

TEST_F(PageHostTest, ReadWriteAndFramedAnswersGoToTheQ470Family) {
  start();
  connectQ470();
  shell.dialog().userClick(kReadButton);
  shell.dialog().userClick(kWriteButton);
  shell.dialog().userSelectTab(kTabControl, 1);
  shell.dialog().userClick(kWriteButton);
  shell.link.receive({MessageKind::Framed, {0x1B, 0x1B, 0x45, 0x02}});
  shell.link.deliver();
  EXPECT_EQ(q470.reads, 2);  // the connection's and READ's
  // Each WRITE records the tab current at its click: 0 first, then 1 after selecting the network
  // tab.
  EXPECT_EQ(q470.writes, (std::vector<int>{0, 1}));
  EXPECT_EQ(q470.answers, (std::vector<std::vector<std::uint8_t>>{{0x1B, 0x1B, 0x45, 0x02}}));
  EXPECT_EQ(shell.uiThread.repaintRequests(), 1);
  // The recording family sends nothing, and none of these clicks wrote to the link.
  EXPECT_TRUE(shell.link.writes().empty());
}

TEST_F(PageHostTest, Q470ShellReachesTheMainWindowAndTheLog) {
  start();
  // createPages runs inside start, before any printer connects.
  ASSERT_TRUE(q470.shell.has_value());
  q470.shell->mainWindow.setText(kQ470SerialLabel, "SN: Q1");
  q470.shell->log(3, "note\n");
  EXPECT_EQ(shell.dialog().text(kQ470SerialLabel), "SN: Q1");
  EXPECT_EQ(shell.window().log().lines(), (std::vector<ColouredText>{{3, "note\n"}}));
}

}  // namespace
}  // namespace z3mq
