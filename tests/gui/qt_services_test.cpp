/*
 * Exercises the Qt-backed services on the test's main thread. A QtMessageBoxes::show call blocks
 * in a modal box, which a timer firing inside that box's own loop dismisses. QtTimers ticks are
 * collected while QTest::qWaitFor serves events. For QtUiThread, a std::thread acts as the worker:
 * runAndWait must hand its task to the main thread and block until the task has run, keep tasks in
 * call order, refuse while not accepting, and release a blocked worker once accepting is switched
 * off. Actions given to whenNoTaskRuns during a task are deferred until it ends, and repaints can
 * be requested from a worker.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "gui/qt_message_boxes.h"
#include "gui/qt_timers.h"
#include "gui/qt_ui_thread.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;

// Upper bound in milliseconds for every wait, so a broken hand-off fails the test instead of
// hanging it.
constexpr int kBoundMs = 5000;

// Accepts the next modal box once it is open, recording its text and whether the caller was
// still waiting in show() at that moment.
struct ModalDismisser {
  QStringList texts;
  // A zero delay makes the first check run only once the event loop turns, which is inside
  // show()'s modal loop. With no flag passed, callerWaited is simply recorded as true.
  void armOnce(const std::atomic<bool>* showReturned = nullptr) {
    QTimer::singleShot(0, [this, showReturned] { dismissWhenOpen(showReturned); });
  }
  void dismissWhenOpen(const std::atomic<bool>* showReturned) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      // The box may not be active yet when the timer fires, so this retries every millisecond,
      // without limit, until a QMessageBox is the active modal widget.
      QTimer::singleShot(1, [this, showReturned] { dismissWhenOpen(showReturned); });
      return;
    }
    texts << box->text();
    icon = box->icon();
    caption = box->windowTitle();
    // If the flag is still false, show() had not returned while the box was up, which proves the
    // call blocks.
    callerWaited = showReturned == nullptr || !showReturned->load();
    modality = box->windowModality();
    // Clicking Ok closes the box and lets show() return. This relies on the box having an Ok
    // button.
    box->button(QMessageBox::Ok)->click();
  }
  // Filled only by dismissWhenOpen. The defaults remain if no box was ever seen.
  bool callerWaited = false;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption;
  Qt::WindowModality modality = Qt::NonModal;
};

TEST(QtMessageBoxes, ShowIsModalAndReturnsOnceDismissed) {
  QWidget window;
  window.show();
  QtMessageBoxes boxes(&window);
  ModalDismisser dismisser;
  std::atomic<bool> returned{false};
  dismisser.armOnce(&returned);
  // Blocks here. The dismisser's timer runs inside the box's own event loop.
  boxes.show("Please check the number of characters in the PIN code");
  returned = true;
  EXPECT_EQ(dismisser.texts, QStringList{"Please check the number of characters in the PIN code"});
  EXPECT_TRUE(dismisser.callerWaited);
  EXPECT_EQ(dismisser.modality, Qt::ApplicationModal);
  EXPECT_EQ(dismisser.icon, QMessageBox::Warning);
  EXPECT_EQ(dismisser.caption, QApplication::applicationDisplayName());
  // Once show() has returned, no modal widget may remain open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtMessageBoxes, KoreanTextIsShownAsGiven) {
  // Built with no parent window. The UTF-8 bytes handed to show() must reach the box unchanged.
  QtMessageBoxes boxes;
  ModalDismisser dismisser;
  dismisser.armOnce();
  boxes.show("정수를 입력하십시오.");
  EXPECT_EQ(dismisser.texts, QStringList{QStringLiteral("정수를 입력하십시오.")});
}

TEST(QtTimers, TicksCarryTheirIdUntilStopped) {
  QtTimers timers;
  std::vector<int> ticks;
  // The handler stops timer 2 from inside its own tick, so timer 2 must tick exactly once while
  // timer 1 keeps running.
  timers.setTickHandler([&](int id) {
    ticks.push_back(id);
    if (id == 2) timers.stop(2);
  });
  timers.start(2, 1ms);
  timers.start(1, 5ms);
  EXPECT_TRUE(timers.isRunning(1));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return std::count(ticks.begin(), ticks.end(), 1) >= 2; }, kBoundMs));
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 2), 1);
  EXPECT_FALSE(timers.isRunning(2));
  EXPECT_TRUE(timers.isRunning(1));
  timers.stop(1);
  // Stopping an id that is not running must be a no-op.
  timers.stop(7);  // never started
  EXPECT_FALSE(timers.isRunning(1));
  EXPECT_FALSE(timers.isRunning(7));
}

TEST(QtTimers, StartingARunningTimerTakesTheNewPeriod) {
  QtTimers timers;
  int ticks = 0;
  timers.setTickHandler([&](int) { ++ticks; });
  timers.start(1, std::chrono::hours(1));
  // Restarting id 1 replaces the one-hour period. A tick within kBoundMs proves the 1 ms period
  // took over.
  timers.start(1, 1ms);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, kBoundMs));
}

// The UI thread here is the test's main thread; a std::thread plays the receive worker.
TEST(QtUiThread, AWorkersTaskRunsOnTheUiThreadWhileTheWorkerWaits) {
  QtUiThread ui;
  std::atomic<bool> ranOnUi{false};
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    // Blocks the worker until the main thread, serving events in qWaitFor below, runs the task.
    // The task records whether it ran on the application's thread.
    const bool ran = ui.runAndWait([&] { ranOnUi = QThread::currentThread() == qApp->thread(); });
    // The task has finished when runAndWait returns.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnUi);
    workerDone = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return workerDone.load(); }, kBoundMs));
  worker.join();
}

TEST(QtUiThread, TasksRunOneAtATimeInOrder) {
  QtUiThread ui;
  std::vector<int> order;
  std::thread worker([&] {
    // Each call waits for its own task, so at most one task is pending at a time and the run order
    // is the call order.
    for (int i = 0; i < 5; ++i) ui.runAndWait([&order, i] { order.push_back(i); });
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 5; }, kBoundMs));
  worker.join();
  // order is written only on the UI thread, and read here only after join.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(QtUiThread, ClosingReleasesAWaitingWorkerWithoutServingEvents) {
  QtUiThread ui;
  std::atomic<bool> ran{false};
  std::atomic<bool> result{true};
  std::thread worker([&] { result = ui.runAndWait([&] { ran = true; }); });
  // The UI thread serves no events: it switches the hand-off off and joins the worker, as closing
  // the link does. A blocking queued call would hang here.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
  // Spins without serving events until the worker's task is posted; queuedTasks counts tasks
  // posted but not yet run.
  while (ui.queuedTasks() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_EQ(ui.queuedTasks(), 1u);
  // This must wake the blocked worker with false; otherwise join below would never return.
  ui.setAccepting(false);
  worker.join();
  EXPECT_FALSE(result);
  QApplication::processEvents();  // the posted function finds its task dropped
  // The dropped task never runs, even once events are served.
  EXPECT_FALSE(ran);
}

TEST(QtUiThread, NotAcceptingRefusesAtOnceAndAcceptingAgainWorks) {
  QtUiThread ui;
  ui.setAccepting(false);
  bool ran = false;
  // The refusal is immediate both from another thread and from the UI thread itself, and the task
  // is not run.
  std::thread([&] { EXPECT_FALSE(ui.runAndWait([&] { ran = true; })); }).join();
  EXPECT_FALSE(ui.runAndWait([&] { ran = true; }));
  EXPECT_FALSE(ran);
  ui.setAccepting(true);
  // Called on the UI thread after re-enabling, the task has run by the time the call returns.
  EXPECT_TRUE(ui.runAndWait([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST(QtUiThread, AnActionWaitsForTheTaskThatServesEventsInAMessageBox) {
  QtUiThread ui;
  std::vector<std::string> events;
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    ui.runAndWait([&] {
      events.push_back("handler opens a box");
      // The main thread serves events inside this nested loop while the task is still in progress.
      QEventLoop box;  // a modal box's loop
      QTimer::singleShot(0, [&] {
        // A device removal arrives while the box is open.
        ui.whenNoTaskRuns([&] { events.push_back("device removed"); });
        events.push_back("removal deferred");
        box.quit();
      });
      box.exec();
      events.push_back("handler done");
    });
    workerDone = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 4; }, kBoundMs));
  worker.join();
  EXPECT_EQ(events, (std::vector<std::string>{"handler opens a box", "removal deferred",
                                              "handler done", "device removed"}));
}

TEST(QtUiThread, AnActionRunsAtOnceWhenNoTaskRuns) {
  QtUiThread ui;
  bool ran = false;
  // With no task in progress, the action runs before whenNoTaskRuns returns.
  ui.whenNoTaskRuns([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(QtUiThread, RepaintRequestsFromAWorkerUpdateTheWindow) {
  struct Counting : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
  } window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kBoundMs));
  // The first paint must be seen before counting, so that a later increase can only come from the
  // requested repaint.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > 0; }, kBoundMs));
  const int before = window.paints;
  QtUiThread ui;
  ui.setRepaintTarget(&window);
  // Requested from a non-UI thread. The paint itself happens later on the UI thread while qWaitFor
  // serves events.
  std::thread([&] { ui.requestRepaint(); }).join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.paints > before; }, kBoundMs));
}

}  // namespace
}  // namespace z3mq
