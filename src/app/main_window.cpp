/*
 * Wires the main dialog to the printer link and to the Z3M and Q470 families. The constructor
 * connects the buttons, tab changes, timer ticks and the link's message sink. initialise() must
 * then build the pages, the Z3M handler and the settings-file commands, and start the first
 * search. read, write and dispatch dereference z3m_ and settingsFiles_, which exist only after
 * that. Messages arrive on the link's receive worker and are run on the UI thread through
 * runAndWait. dispatch records each message and routes it by kind to the Z3M handler, the Q470
 * handler or the log.
 */
#include "app/main_window.h"

#include <chrono>

#include "app/default_page_template.h"
#include "app/main_window_controls.h"
#include "app/main_window_template.h"
#include "link/aux_report.h"
#include "link/connection_advisor.h"
#include "link/link.h"
#include "ui/timer_service.h"
#include "ui/ui_thread.h"

namespace z3mq {

using namespace main_window;
using namespace std::chrono_literals;

namespace {

constexpr const char* kShortName = "z3mq";
// These are colour indexes passed to log_.append; link failures and open failures share colour 0.
constexpr int kAuxReportLogColour = 1;
constexpr int kLinkFailureLogColour = 0;
// Red, as device arrivals and removals: a printer that would not open is one of them.
constexpr int kOpenFailureLogColour = 0;

// Runs the action of the family; without a family there is nothing to do.
template <typename Z3MAction, typename Q470Action>
void byFamily(PrinterFamily family, Z3MAction z3m, Q470Action q470) {
  // Only one family's action can run, and any other family value runs neither.
  if (family == PrinterFamily::Z3M) z3m();
  if (family == PrinterFamily::Q470) q470();
}

}  // namespace

std::string aboutMenuItemText() {
  // The & before A marks A as the menu item's keyboard mnemonic.
  return std::string(kShortName) + " 정보(&A)...";
}

MainWindow::MainWindow(ShellServices services, std::unique_ptr<Q470Family> q470)
    : services_(services),
      dialog_(mainWindowTemplate()),
      log_(dialog_, ActivityLog::mirrorRequested()),
      q470_(q470 ? std::move(q470) : makeQ470Family()),
      pageHost_(dialog_, services.link.session(), *q470_),
      searchWorkflow_(
          services.link, search_, dialog_, services.timers, services.clock, pageHost_,
          [this](PrinterFamily family) { sendFirstRequest(family); },
          [this] { explainUnopenedPrinter(); }),
      deviceChange_(services.link, search_, dialog_, log_, services.clock,
                    [this] { searchWorkflow_.onSearchDevice(); }),
      z3mShell_{services.link,
                search_,
                dialog_,
                services.messageBoxes,
                [this](int colour, std::string_view text) { log_.append(colour, text); },
                [this] { read(); }},
      q470Shell_{services.link, dialog_, services.messageBoxes, z3mShell_.log, pageHost_} {
  // Read and write go through byFamily, so they do nothing until a printer's family is known.
  dialog_.on(kSearchButton, Notification::Clicked, [this] { searchWorkflow_.onSearchDevice(); });
  dialog_.on(kReadButton, Notification::Clicked, [this] { read(); });
  dialog_.on(kWriteButton, Notification::Clicked, [this] { write(); });
  dialog_.on(kTabControl, Notification::TabSelectionChanged,
             [this] { pageHost_.onTabSelectionChanged(); });
  // One tick handler serves every timer, and onTimer tells them apart by id.
  services_.timers.setTickHandler([this](int timerId) { onTimer(timerId); });
  // From here on, the link hands each received message to onMessage.
  services_.link.setMessageSink(this);
}

MainWindow::~MainWindow() {
  // The receive worker must not reach the window once it is gone.
  services_.link.close();
  // Clearing the sink after close leaves the link with no pointer to this window.
  services_.link.setMessageSink(nullptr);
  // Both timers are stopped and the tick handler is emptied, so no tick can call into the
  // destroyed window.
  services_.timers.stop(SearchWorkflow::kSearchTimer);
  services_.timers.stop(kSecondsTimer);
  services_.timers.setTickHandler({});
}

const PrinterSession& MainWindow::session() const {
  return services_.link.session();
}

void MainWindow::initialise() {
  dialog_.insertTabItem(kTabControl, 0, "Menu Setting");
  dialog_.setCurrentTab(kTabControl, 0);

  // z3m_ is built over z3mShell_ here and not in the constructor, so each use of it depends on
  // initialise having run.
  z3m_.emplace(z3mShell_);
  pageHost_.addPage(Page::MenuSwitch, z3m_->menuSwitchPage());
  pageHost_.addPage(Page::Z3MNetwork, z3m_->networkPage());
  q470_->createPages(q470Shell_);
  pageHost_.addPage(Page::Q470Printing, q470_->printingPage());
  pageHost_.addPage(Page::Q470Network, q470_->networkPage());
  defaultPage_.emplace(defaultPageTemplate());
  pageHost_.addPage(Page::Default, *defaultPage_);
  // This is built last because it holds references to both families and to the read record.
  settingsFiles_.emplace(SettingsFileCommands::Parts{
      session(), readRecord_, *q470_, *z3m_, services_.messageBoxes,
      [this](int colour, std::string_view text) { log_.append(colour, text); },
      services_.saveBackup});

  // The search state is reset to 0 before the first search starts.
  search_.searchState = 0;
  dialog_.setText(kDeviceLabel, "Searching...");
  searchWorkflow_.onSearchDevice();

  // There is no connection through a COM port.
  for (int id :
       {kComPortList, kCloseButton, kOpenButton, kComPortLabel, kBaudRateLabel, kBaudRateList}) {
    dialog_.hide(id);
  }
  // Once a second, onTimer advances search_.elapsedSeconds.
  services_.timers.start(kSecondsTimer, 1000ms);
}

void MainWindow::onTimer(int timerId) {
  // Two separate tests; one id matches at most one of them.
  if (timerId == SearchWorkflow::kSearchTimer) searchWorkflow_.step();
  if (timerId == kSecondsTimer) ++search_.elapsedSeconds;
}

void MainWindow::read() {
  byFamily(
      session().family, [this] { z3m_->read(); }, [this] { q470_->read(); });
}

void MainWindow::write() {
  // If the backup before the write does not succeed, the write is cancelled altogether.
  if (!settingsFiles_->backUpBeforeWrite()) return;
  byFamily(
      session().family, [this] { z3m_->write(); },
      [this] { q470_->write(pageHost_.currentTabItem()); });
}

void MainWindow::explainUnopenedPrinter() {
  // Nothing is logged without an advisor, or when it has no finding.
  if (services_.advisor == nullptr) return;
  if (const std::optional<Finding> advice = services_.advisor->adviceForUnopenedPrinter()) {
    log_.append(kOpenFailureLogColour, oneLine(*advice) + "\n");
  }
}

void MainWindow::sendFirstRequest(PrinterFamily family) {
  // The read record starts empty for each newly found printer. A Z3M is only probed, while a Q470
  // is read in full.
  readRecord_.clear();
  byFamily(
      family, [this] { z3m_->probe(); }, [this] { q470_->read(); });
}

void MainWindow::onMessage(const Message& message) {
  // The worker waits until dispatch has run on the UI thread, and a repaint is requested only when
  // runAndWait reports true.
  if (services_.uiThread.runAndWait([&] { dispatch(message); })) {
    services_.uiThread.requestRepaint();
  }
}

void MainWindow::setAccepting(bool accepting) {
  services_.uiThread.setAccepting(accepting);
}

void MainWindow::onReceiveEnded(std::string_view text) {
  const std::string line = std::string(text) + "\n";
  services_.uiThread.runAndWait([&] { log_.append(kLinkFailureLogColour, line); });
}

void MainWindow::dispatch(const Message& message) {
  // A close from inside the handler (its message box, a timer or button meanwhile) must not
  // wait for the worker that waits for this handler.
  struct Running {
    // handlersRunning_ stays raised while dispatch runs and drops again on any exit, including an
    // exception.
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
  } running{handlersRunning_};
  // Every message is observed by readRecord_ before it is routed, whatever its kind.
  readRecord_.observe(message);
  switch (message.kind) {
    case MessageKind::Legacy:
      z3m_->onLegacyPacket(message.bytes);
      break;
    case MessageKind::Framed:
      q470_->onFramedAnswer(message.bytes);
      break;
    case MessageKind::AuxReport:
      // Each aux report may yield several log lines, and each is appended with the same colour.
      for (const std::string& line : auxReportLogLines(message.bytes)) {
        log_.append(kAuxReportLogColour, line);
      }
      break;
  }
}

}  // namespace z3mq
