/*
 * Drives the Q470 family's two pages over the link. The constructor builds the printing settings
 * page, the network page and the answer handler, which gets both pages so that each framed answer
 * can update them. read() sends the model name request; write() picks the page by tab, checks its
 * values and, if every check passes, builds the requests from the codec functions and hands them
 * to sendAll, which sends them in order and stops at the first send that fails.
 */
#include "framed/q470_controller.h"

#include <string>

#include "framed/codec/black_mark.h"
#include "framed/codec/network_capability.h"
#include "framed/codec/network_checks.h"
#include "framed/codec/print_settings_encode.h"
#include "framed/framed_request_sender.h"

namespace z3mq {
namespace {

// Tab 0 means the printing settings page; write treats any other tab index as the network page.
constexpr int kPrintSettingsTab = 0;
// Colour index 0 of the window's log, used here for the left-out code page warning.
constexpr int kLogRed = 0;

}  // namespace

// A printer that stopped taking data gets no further request of the operation, so the window
// waits for at most one write bound.
void Q470Controller::sendAll(const std::vector<FramedRequest>& requests) {
  for (const FramedRequest& request : requests) {
    if (!sendFramedRequest(link_, window_, request)) return;
  }
}

// The pages are declared before answers_, so both exist when the handler receives references to
// them.
Q470Controller::Q470Controller(Link& link, Q470Window& window, MessageBoxService& messageBoxes)
    : link_(link),
      window_(window),
      messageBoxes_(messageBoxes),
      printPage_(link, window, messageBoxes),
      networkPage_(link, window, messageBoxes),
      answers_(link, window, printPage_, networkPage_) {}

void Q470Controller::read() {
  sendAll({{FramedCode::ReadModelName, {}}});
}

void Q470Controller::write(int currentTab) {
  if (currentTab == kPrintSettingsTab) {
    writePrintSettings();
  } else {
    writeNetworkSettings();
  }
}

void Q470Controller::writePrintSettings() {
  const PrintSettings settings = printPage_.values();
  // A failed Black Mark check shows its message and sends nothing.
  if (const auto failure = blackMarkCheckFailure(settings)) {
    messageBoxes_.show(std::string(*failure));
    return;
  }
  const PrintSettingsWrite write = printSettingsWriteRequests(settings);
  // The remaining requests still go out without WriteCodePage; only a log line records that it was
  // left out.
  if (write.codePageLeftOut) {
    window_.appendLog(kLogRed, "WriteCodePage not sent: the Codepage list has no selection\n");
  }
  sendAll(write.requests);
}

void Q470Controller::writeNetworkSettings() {
  const NetworkSettings settings = networkPage_.values();
  if (const auto failure = firstNetworkLengthFailure(settings)) {
    messageBoxes_.show(std::string(*failure));
    return;
  }
  // The capability code from the session decides both which texts can be encoded and which network
  // requests are built.
  const std::string& capabilityCode = link_.session().capabilityCode;
  // Runs only after every length check has passed, and also sends nothing when it finds a text
  // that cannot be encoded.
  if (const auto failure = firstUnencodableNetworkText(capabilityCode, settings)) {
    messageBoxes_.show(*failure);
    return;
  }
  sendAll(networkWriteRequests(capabilityCode, settings));
}

}  // namespace z3mq
