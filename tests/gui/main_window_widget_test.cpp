/*
 * Tests MainWindowWidget, the Qt window built over a HeadlessShell's main-window model and
 * scripted link. The tests cover its starting look, fonts, page fit, key handling, context menu
 * with the about box and settings files, closing, page switching and wheel handling. A test
 * attaches a device by USB ids, runs the search and calls deliver() to hand the printer's answers
 * to the model, then checks the widgets and the link. Menus and modal boxes run their own event
 * loops, so a test queues a zero-delay timer before the blocking call and inspects the popup from
 * inside that loop.
 */
#include "gui/main_window_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>

#include "app/main_window_controls.h"
#include "framed/print_settings_page_ids.h"
#include "gui/artwork.h"
#include "support/headless_shell.h"
#include "support/scripted_q470_printer.h"
#include "ui/headless/scripted_file_dialogs.h"

namespace z3mq {
namespace {

using namespace main_window;

constexpr int kBoundMs = 5000;

class MainWindowWidgetTest : public testing::Test {
 protected:
  // The shell must start before the window, which takes the shell's model and link. Showing the
  // window and making it active lets focus and key events work.
  MainWindowWidgetTest() {
    shell.start();
    window.emplace(shell.window(), shell.link, programResources());
    window->show();
    QApplication::setActiveWindow(&*window);
  }

  // Looks up a control of the main window by its id in the window's own view.
  QWidget* control(int id) { return window->view().controlWidget(id); }

  HeadlessShell shell;
  std::optional<MainWindowWidget> window;
};

// Before any search, only the Default page is visible, and every page is a child of the tab
// control.
TEST_F(MainWindowWidgetTest, StartsAsTheTemplateSays) {
  EXPECT_EQ(window->windowTitle(), "Z3M/Q470 Setting Tool Rev2.0");
  EXPECT_EQ(window->size(), window->view().templateSize());
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_EQ(qobject_cast<QLabel*>(control(kBanner))->pixmap().size(), QSize(800, 71));
  EXPECT_EQ(window->demoModeMark(), nullptr);  // a real printer is not marked
  EXPECT_EQ(qobject_cast<QLabel*>(control(kDeviceLabel))->text(), "Searching...");
  EXPECT_FALSE(control(kComPortList)->isVisible());
  EXPECT_FALSE(control(kActivityLog)->isVisible());
  const auto& pages = window->pageViews();
  ASSERT_EQ(pages.size(), kPageCount);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i]->isVisible(), i == static_cast<std::size_t>(Page::Default)) << i;
    EXPECT_EQ(pages[i]->parentWidget(), control(kTabControl));
  }
}

// Checks for a bold face about 40 pixels high, allowing 2 pixels either way. The family is either
// Times New Roman or a serif fallback without "Sans" in its name.
TEST_F(MainWindowWidgetTest, DeviceLabelHasItsLargeBoldSerif) {
  const QFont font = control(kDeviceLabel)->font();
  EXPECT_TRUE(QFontInfo(font).bold());
  EXPECT_NEAR(QFontMetrics(font).height(), 40, 2);
  const QString family = QFontInfo(font).family();
  EXPECT_TRUE(family == "Times New Roman" || (family.contains("Serif") && !family.contains("Sans")))
      << family.toStdString();
}

// The pages were laid out for a smaller dialog font than the window's; with the stand-in fonts
// they still fit inside the tab control, as they did where they were drawn.
TEST_F(MainWindowWidgetTest, EveryPageFitsInTheTabControl) {
  const QRect tabs = control(kTabControl)->rect();
  for (const auto& page : window->pageViews()) {
    for (const ControlTemplate& c : page->dialog().layout().controls) {
      // Each control is converted with its own page's base units and shifted by kPageOffset into
      // tab-control coordinates; only right edges are compared.
      const QRect rect =
          toPixels(c.rect, page->baseUnits()).translated(MainWindowWidget::kPageOffset);
      EXPECT_LE(rect.right(), tabs.right())
          << "page " << page->dialog().id() << " control " << c.id;
    }
  }
}

// After the search, the MenuSwitch page shows. Return, Enter and Escape go to two buttons, the
// window and the page, and none may close the window or the page.
TEST_F(MainWindowWidgetTest, EnterAndEscapeLeaveTheWindowAndItsPagesOpen) {
  shell.link.attach(0x045B, 0x5311);
  shell.runSearch();
  QWidget* page = window->pageViews()[static_cast<std::size_t>(Page::MenuSwitch)].get();
  ASSERT_TRUE(page->isVisible());
  for (QWidget* target :
       {control(kSearchButton), control(kReadButton), static_cast<QWidget*>(&*window), page}) {
    target->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
      QTest::keyClick(target, key);
  }
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(page->isVisible());
  // Enter on a focused button clicks nothing either: the printer is still online.
  EXPECT_EQ(shell.dialog().text(kSearchButton), "Set Offline");
  // No close on the link means Enter did not press the search button.
  EXPECT_EQ(shell.link.closeCount(), 0);
}

TEST_F(MainWindowWidgetTest, TheContextMenuOpensTheAboutBox) {
  QString item;
  QString caption;
  QStringList texts;
  // Fires inside the menu's event loop. It reads the first action and queues the inner timer, then
  // triggers the action, which opens the about box modally.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    item = menu->actions().front()->text();
    // Fires inside the box's event loop. It records the caption and the label texts, then closes
    // the box with Escape.
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      for (QLabel* label : box->findChildren<QLabel*>()) texts << label->text();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    menu->actions().front()->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          window->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&*window, &event);
  EXPECT_EQ(item, QStringLiteral("z3mq 정보(&A)..."));
  EXPECT_EQ(caption, "POS Printer Setting Utility Rev2.0");
  EXPECT_TRUE(texts.contains("Z3M/Q470 Setting Tool"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Picks an item of the window's context menu by its text.
void chooseFromContextMenu(QWidget& window, const QString& text) {
  // Triggers every action whose text matches. It collects all the item texts so a failure can show
  // what the menu offered.
  QStringList items;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      items << action->text();
      if (action->text() == text) action->trigger();
    }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), window.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&window, &event);
  EXPECT_TRUE(items.contains(text)) << items.join('|').toStdString();
}

TEST_F(MainWindowWidgetTest, SettingsSavedFromTheMenuComeBackOnLoad) {
  ScriptedQ470Printer printer;
  // The scripted printer answers the shell's reads; deliver() hands each answer over.
  shell.link.attach(0x28E9, 0x018A, &printer);
  shell.runSearch();
  shell.link.deliver();
  // Selecting the second tab and then the first fills the pages from the printer. The printing
  // page's values at this point are the baseline.
  ASSERT_TRUE(shell.dialog().userSelectTab(kTabControl, 1));
  shell.link.deliver();
  ASSERT_TRUE(shell.dialog().userSelectTab(kTabControl, 0));
  QWidget* printingPage = window->pageViews()[static_cast<std::size_t>(Page::Q470Printing)].get();
  auto* density = qobject_cast<QComboBox*>(
      window->pageViews()[static_cast<std::size_t>(Page::Q470Printing)]->controlWidget(
          print_page::kPrintDensity));
  auto* length = qobject_cast<QLineEdit*>(
      window->pageViews()[static_cast<std::size_t>(Page::Q470Printing)]->controlWidget(
          print_page::kBlackMarkLength));
  ASSERT_TRUE(printingPage->isVisible());
  const int readDensity = density->currentIndex();
  const QString readLength = length->text();

  const std::string file = testing::TempDir() + "window-settings.json";
  // Answers both the save and the load with the same path.
  ScriptedFileDialogs files;
  files.answerWith(file);
  window->useFileDialogs(files);
  chooseFromContextMenu(*window, "Save settings to file...");
  ASSERT_TRUE(std::filesystem::exists(file));

  // As the user changes them.
  density->setFocus();
  // Down from index 0, otherwise Up, so the selection always moves away from the value that was
  // read.
  QTest::keyClick(density, readDensity == 0 ? Qt::Key_Down : Qt::Key_Up);
  length->selectAll();
  QTest::keyClicks(length, "123");
  ASSERT_EQ(length->text(), "123");
  // The change reached the model, not only the widget.
  ASSERT_NE(shell.page(Page::Q470Printing).selection(print_page::kPrintDensity), readDensity);

  chooseFromContextMenu(*window, "Load settings from file...");
  EXPECT_EQ(density->currentIndex(), readDensity);
  EXPECT_EQ(length->text(), readLength);
  EXPECT_EQ(shell.page(Page::Q470Printing).selection(print_page::kPrintDensity), readDensity);
  // The dialog was asked twice, once to save and once to load.
  EXPECT_EQ(files.timesAsked(), 2);
  std::filesystem::remove(file);
}

TEST_F(MainWindowWidgetTest, EnterClosesTheAboutBox) {
  bool closed = false;
  // runAbout blocks in the box's modal loop, so this timer is queued first and closes the box from
  // inside that loop.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Return);
    closed = !box->isVisible();
  });
  window->runAbout();
  EXPECT_TRUE(closed);
}

TEST_F(MainWindowWidgetTest, ClosingTheWindowClosesTheLink) {
  shell.link.attach(0x28E9, 0x018A);
  shell.runSearch();
  // The link must hold one open session before closing, so the counts below show that the window
  // closed it exactly once.
  ASSERT_EQ(shell.link.session().opened, 1);
  EXPECT_TRUE(window->close());
  EXPECT_EQ(shell.link.session().opened, 0);
  EXPECT_EQ(shell.link.closeCount(), 1);
}

TEST_F(MainWindowWidgetTest, PagesFollowTheConnection) {
  shell.link.attach(0x28E9, 0x018A);
  shell.runSearch();
  const auto& pages = window->pageViews();
  EXPECT_TRUE(pages[static_cast<std::size_t>(Page::Q470Printing)]->isVisible());
  EXPECT_FALSE(pages[static_cast<std::size_t>(Page::Default)]->isVisible());
  auto* tabs = control(kTabControl)->findChild<QTabBar*>();
  ASSERT_EQ(tabs->count(), 2);
  // Clicking the second tab hides the printing page and shows the network page.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_TRUE(pages[static_cast<std::size_t>(Page::Q470Network)]->isVisible());
  EXPECT_FALSE(pages[static_cast<std::size_t>(Page::Q470Printing)]->isVisible());
  EXPECT_EQ(qobject_cast<QLabel*>(control(kDeviceLabel))->text(), "Q470");
  EXPECT_EQ(qobject_cast<QPushButton*>(control(kSearchButton))->text(), "Set Offline");
}

// A tab control changes tabs on a click, not on the wheel: a wheel turn over the strip would
// otherwise read the network settings from the printer.
TEST_F(MainWindowWidgetTest, TheWheelOverTheTabStripChangesNothing) {
  shell.link.attach(0x28E9, 0x018A);
  shell.runSearch();
  auto* tabs = control(kTabControl)->findChild<QTabBar*>();
  ASSERT_EQ(tabs->count(), 2);
  // Writes are cleared first, so any read a wheel turn started would show up in writes.
  shell.link.clearWrites();
  // One wheel notch each way, in three turns.
  for (const int delta : {-120, 120, -120}) {
    const QPointF at = tabs->tabRect(0).center();
    QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &wheel);
  }
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(shell.dialog().currentTab(kTabControl), 0);
  EXPECT_TRUE(shell.link.writes().empty());
}

// Every page is made inside the tab control; none is ever shown as a window of its own, not
// even for a moment while the main window is built.
TEST(MainWindowWidgetPages, NoPageViewIsEverAWindow) {
  // Watches every object in the application. It records any DialogView that is shown while it is a
  // top-level window, and returns false so every event goes on as usual.
  struct WindowShowRecorder : QObject {
    QStringList shownAsWindows;
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* view = dynamic_cast<DialogView*>(watched);
      if (event->type() == QEvent::Show && view != nullptr && view->isWindow()) {
        shownAsWindows << QString::number(view->dialog().id());
      }
      return false;
    }
  } recorder;
  qApp->installEventFilter(&recorder);
  HeadlessShell shell;
  shell.start();
  {
    MainWindowWidget window(shell.window(), shell.link, programResources());
    window.show();
    for (const auto& page : window.pageViews()) EXPECT_FALSE(page->isWindow());
  }
  qApp->removeEventFilter(&recorder);
  EXPECT_TRUE(recorder.shownAsWindows.isEmpty()) << recorder.shownAsWindows.join(' ').toStdString();
}

}  // namespace
}  // namespace z3mq
