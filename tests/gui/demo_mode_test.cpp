// The program in demo mode: a simulated printer on a pseudo-terminal, opened by the real Linux
// channel, its answers carried to the Qt UI thread by the real hand-off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/main_window_controls.h"
#include "app/window_recording.h"
#include "gui/demo_program.h"
#include "gui/simulated_printer_attach.h"
#include "record/recording_format.h"
#include "sim/z3m_state.h"

namespace z3mq {
namespace {

using namespace main_window;

// The search waits 1000 ms after opening; the rest is a few round trips over a pty.
constexpr int kBoundMs = 10000;

struct DemoCase {
  const char* name;  // as --simulate takes it
  const char* deviceLabel;
  const char* linkTypeLabel;
  Page visiblePage;
  int tabItems;
  // A text the printer's identity puts into the information panel; empty where the family's
  // answer handling does not fill the panel.
  const char* panelText;
  int panelLabel;
};

class DemoMode : public testing::TestWithParam<DemoCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(demo.start(GetParam().name)); }

  QString labelText(int id) { return demo.labelText(id); }

  DemoProgram demo;
};

TEST_P(DemoMode, ConnectsToTheSimulatedPrinter) {
  const DemoCase& expected = GetParam();
  ASSERT_TRUE(QTest::qWaitFor([&] { return labelText(kLinkTypeLabel) == expected.linkTypeLabel; },
                              kBoundMs))
      << labelText(kDeviceLabel).toStdString();
  EXPECT_EQ(labelText(kDeviceLabel), expected.deviceLabel);
  EXPECT_EQ(qobject_cast<QPushButton*>(demo.window->view().controlWidget(kSearchButton))->text(),
            "Set Offline");
  const auto& pages = demo.window->pageViews();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i]->isVisible(), i == static_cast<std::size_t>(expected.visiblePage)) << i;
  }
  EXPECT_EQ(demo.window->view().controlWidget(kTabControl)->findChild<QTabBar*>()->count(),
            expected.tabItems);
  if (*expected.panelText != '\0') {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return labelText(expected.panelLabel).contains(expected.panelText); }, kBoundMs))
        << labelText(expected.panelLabel).toStdString();
  }
  EXPECT_TRUE(demo.boxTexts.isEmpty()) << demo.boxTexts.join('|').toStdString();
  // The banner says so; the caption stays the program's own.
  const QLabel* mark = demo.window->demoModeMark();
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isVisible());
  EXPECT_EQ(mark->text(),
            QStringLiteral("Demo mode: simulated %1 printer").arg(expected.deviceLabel));
  EXPECT_TRUE(demo.window->rect().contains(mark->mapTo(&*demo.window, mark->rect().bottomRight())));
  EXPECT_EQ(demo.window->windowTitle(), "Z3M/Q470 Setting Tool Rev2.0");

  // Set Offline closes the channel; the window stays as it was.
  QTest::mouseClick(demo.window->view().controlWidget(kSearchButton), Qt::LeftButton);
  EXPECT_EQ(demo.link.session().opened, 0);
  EXPECT_EQ(labelText(kDeviceLabel), "No Device");
}

// --record: what the window said to the printer and heard from it, in one file at the end.
TEST(DemoModeRecording, KeepsTheWindowsConversation) {
  char folder[] = "/tmp/z3mq-window-XXXXXX";
  const std::filesystem::path path = std::filesystem::path(::mkdtemp(folder)) / "window.jsonl";
  DemoProgram demo;
  WindowRecording recording(path.string(), false, demo.link);
  ASSERT_TRUE(demo.start("z3m-usb"));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return demo.labelText(kModelNameLabel).contains("Z3M-P"); }, kBoundMs));
  std::vector<std::string> said;
  ASSERT_TRUE(recording.finish("z3mq-setting-tool 1", demo.app->mainWindow().readRecord(),
                               [&](std::string_view t) { said.emplace_back(t); }));
  EXPECT_EQ(said, std::vector<std::string>{"recorded the conversations in " + path.string()});

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const Recording kept = parseRecording(text.str());
  EXPECT_EQ(kept.header.program, "z3mq-setting-tool 1");
  EXPECT_EQ(kept.header.link, "usb");
  EXPECT_EQ(kept.header.family, "z3m");
  EXPECT_EQ(kept.header.usbId, "045B:5311");
  // The identity the printer gave the window.
  const PrinterInformation identity = Z3mState{}.identity;
  EXPECT_EQ(kept.header.model, identity.modelName);
  EXPECT_EQ(kept.header.firmware, identity.firmwareVersion);
  EXPECT_EQ(kept.header.serial, identity.serialNumber);
  ASSERT_GE(kept.events.size(), 4u);
  EXPECT_EQ(kept.events.front().kind, RecordedEventKind::Open);
  EXPECT_EQ(kept.events.back().kind, RecordedEventKind::Close);
  const auto has = [&](RecordedEventKind kind) {
    return std::any_of(kept.events.begin(), kept.events.end(),
                       [&](const RecordedEvent& e) { return e.kind == kind; });
  };
  EXPECT_TRUE(has(RecordedEventKind::Write));
  EXPECT_TRUE(has(RecordedEventKind::Read));
  std::filesystem::remove_all(path.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Models, DemoMode,
    testing::Values(DemoCase{"q470", "Q470", "Serial Emulate", Page::Q470Printing, 2, "", 0},
                    DemoCase{"q470-usb", "Q470", "Actual USB", Page::Q470Printing, 2, "", 0},
                    DemoCase{"z3m", "Z3M-P", "Serial Emulate", Page::MenuSwitch, 1, "Z3M000001",
                             kZ3MSerialLabel},
                    DemoCase{"z3m-usb", "Z3M-P", "Actual USB", Page::MenuSwitch, 1, "Z3M-P",
                             kModelNameLabel}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
}  // namespace z3mq
