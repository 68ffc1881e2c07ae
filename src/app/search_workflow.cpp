/*
 * Runs the printer search as a small state machine in SearchFields::searchState, stepped once per
 * tick of timer 2. The Search Device button either takes an online printer offline or arms state
 * kConnect and starts the timer. kConnect closes any open channel, opens the link, waits for the
 * device, arranges pages and panel for its family and sends the first request. kCheck gives up
 * once the counted seconds exceed the timeout, and otherwise passes to kReport, which shows the
 * model and link type and stops the timer.
 */
#include "app/search_workflow.h"

#include <chrono>
#include <string>

#include "app/information_panel.h"
#include "app/main_window_controls.h"
#include "app/page_host.h"
#include "link/link.h"
#include "ui/clock.h"
#include "ui/dialog.h"
#include "ui/timer_service.h"

namespace z3mq {

using namespace main_window;
using namespace std::chrono_literals;

namespace {

// The values SearchFields::searchState takes here; step() does nothing for any other.
enum SearchState : std::int32_t { kIdle = 0, kConnect = 1, kCheck = 2, kReport = 3 };

constexpr std::int32_t kSearchTimeoutSeconds = 3;
// The device needs this long after opening before it takes a request.
constexpr auto kSettleAfterOpen = 1000ms;
// A one-millisecond tick means each state moves on almost at once; the only waits are the sleep
// after opening and the seconds count.
constexpr auto kSearchTickPeriod = 1ms;

}  // namespace

SearchWorkflow::SearchWorkflow(Link& link, SearchFields& search, Dialog& mainWindow,
                               TimerService& timers, Clock& clock, PageHost& pages,
                               std::function<void(PrinterFamily)> sendFirstRequest,
                               std::function<void()> explainOpenFailure)
    : link_(link),
      search_(search),
      mainWindow_(mainWindow),
      timers_(timers),
      clock_(clock),
      pages_(pages),
      sendFirstRequest_(std::move(sendFirstRequest)),
      explainOpenFailure_(std::move(explainOpenFailure)) {}

void SearchWorkflow::closeIfOpen() {
  if (link_.session().opened != 0) link_.close();
}

void SearchWorkflow::showOffline(const char* deviceText) {
  mainWindow_.setText(kDeviceLabel, deviceText);
  mainWindow_.setText(kLinkTypeLabel, "USB type not found");
}

void SearchWorkflow::onSearchDevice() {
  if (search_.printerOnline) {
    link_.close();
    search_.printerOnline = false;
    mainWindow_.setText(kSearchButton, "Search Device");
    showOffline("No Device");
    return;
  }
  search_.searchTimeout = kSearchTimeoutSeconds;
  mainWindow_.setText(kDeviceLabel, "Searching...");
  mainWindow_.disable(kSearchButton);
  timers_.start(kSearchTimer, kSearchTickPeriod);
  search_.searchState = kConnect;
}

void SearchWorkflow::step() {
  switch (search_.searchState) {
    case kConnect:
      if (connectAndProbe()) {
        search_.searchState = kCheck;
        return;
      }
      timers_.stop(kSearchTimer);
      showOffline("No Device");
      mainWindow_.enable(kSearchButton);
      search_.searchState = kIdle;
      return;
    case kCheck:
      // connectAndProbe() resets elapsedSeconds, and the limit is 3, so this branch is taken only
      // once more than 3 seconds have been counted since the probe. Otherwise the printer is
      // reported.
      if (search_.elapsedSeconds > search_.searchTimeout) {
        closeIfOpen();
        search_.printerOnline = false;
        showOffline("No device");
        // Back to kConnect: the next tick closes the channel and probes again.
        search_.searchState = kConnect;
        return;
      }
      search_.searchState = kReport;
      return;
    case kReport: {
      const PrinterSession& session = link_.session();
      search_.printerOnline = true;
      mainWindow_.setText(kSearchButton, "Set Offline");
      mainWindow_.enable(kSearchButton);
      mainWindow_.setText(kDeviceLabel, std::string(modelNameOf(session.deviceModel)));
      mainWindow_.setText(kLinkTypeLabel, session.linkKind == LinkKind::ActualUsb
                                              ? "Actual USB"
                                              : "Serial Emulate");
      timers_.stop(kSearchTimer);
      search_.searchState = kIdle;
      return;
    }
    default:
      return;
  }
}

bool SearchWorkflow::connectAndProbe() {
  // A channel left open by an earlier probe is closed before it is opened again.
  closeIfOpen();
  if (link_.open() == 0) {
    // The explanation is optional; an empty function is skipped.
    if (explainOpenFailure_) explainOpenFailure_();
    return false;
  }
  // This runs on the UI thread, which waits for the whole second.
  clock_.sleepFor(kSettleAfterOpen);
  const PrinterFamily family = link_.session().family;
  // Pages and panel follow the family of the session just opened, and are set before its first
  // request goes out.
  pages_.showPagesForConnection(family);
  arrangeInformationPanel(mainWindow_, family);
  sendFirstRequest_(family);
  // Restarting the count makes kCheck's timeout measure from this probe.
  search_.elapsedSeconds = 0;
  return true;
}

}  // namespace z3mq
