/*
 * Models a printer on a simulated clock. feed passes host bytes through input_, which splits them
 * into print data and requests. Each request goes to its family's responder, whose answer is
 * scheduled on output_ after the configured delay. advanceTo moves the clock, and takeDue collects
 * whatever writes have fallen due. Events are logged in events_ and printed bytes accumulate in
 * printed_, while silentRequestsLeft_ counts the requests left unanswered after a reset.
 */
#include "sim/simulated_printer.h"

#include <algorithm>

#include "framed/codec/network_decode.h"
#include "sim/aux_report_encoder.h"
#include "sim/legacy_request.h"
#include "sim/q470_responder.h"
#include "sim/z3m_answers.h"
#include "sim/z3m_responder.h"

namespace z3mq {

namespace {

// The settings hold the printer's hardware addresses as the host shows them.
void showAddresses(Q470State& state) {
  state.network.ethernet.macAddress = hardwareAddressText(state.addresses.ethernetMac);
  state.network.wifi.ip.macAddress = hardwareAddressText(state.addresses.wifiMac);
  state.network.bluetooth.address = hardwareAddressText(state.addresses.bluetoothAddress);
}

}  // namespace

SimulatedPrinter::SimulatedPrinter(SimOptions options)
    : options_(std::move(options)), output_(options_.faults) {
  // Addresses are turned into text once, at construction, so later changes to state.addresses are
  // not reflected.
  showAddresses(options_.q470);
}

void SimulatedPrinter::record(SimEventKind kind, std::string text) {
  events_.push_back({kind, std::move(text)});
}

std::vector<SimWrite> SimulatedPrinter::takeDue() {
  // Vanished is recorded only on the call where output_ switches to vanished, so it appears once.
  const bool wasThere = !output_.vanished();
  std::vector<SimWrite> writes = output_.takeDue(now_);
  if (wasThere && output_.vanished()) record(SimEventKind::Vanished);
  return writes;
}

std::vector<SimWrite> SimulatedPrinter::feed(std::span<const std::uint8_t> bytes) {
  // After vanishing, host bytes are dropped without being parsed or recorded.
  if (vanished()) return {};
  for (const HostItem& item : input_.feed(bytes)) handle(item);
  return takeDue();
}

std::vector<SimWrite> SimulatedPrinter::advanceTo(SimTime now) {
  // The clock never moves back; an earlier time only collects writes already due.
  now_ = std::max(now_, now);
  return takeDue();
}

void SimulatedPrinter::handle(const HostItem& item) {
  if (!item.isPrintData) {
    handleRequest(item.request);
    return;
  }
  printed_.insert(printed_.end(), item.printData.begin(), item.printData.end());
  record(SimEventKind::DataPrinted, std::string(item.printData.begin(), item.printData.end()));
}

void SimulatedPrinter::handleRequest(const Message& request) {
  const SimFaults& faults = options_.faults;
  HandledRequest handled;
  bool muted = faults.muteAll;
  if (options_.family == PrinterFamily::Q470 && request.kind == MessageKind::Framed) {
    const auto frame = readFrame(request.bytes);
    muted = muted || faults.mutedCodes.contains(frame->code);
    const bool ignored = faults.ignoredWrites.contains(frame->code);
    // For an ignored code, the whole state is copied before handling and restored after, so the
    // answer is still built but no change the handler makes survives.
    const Q470State kept = ignored ? options_.q470 : Q470State{};
    handled = handleQ470Request(*frame, options_.q470, options_.linkKind);
    if (ignored) options_.q470 = kept;
  } else if (options_.family == PrinterFamily::Z3M && request.kind == MessageKind::Legacy) {
    muted = muted || faults.mutedCommands.contains(classifyLegacyRequest(request.bytes));
    // Requests in the silent stretch are still handled and can change state; only their answers
    // are suppressed.
    if (silentRequestsLeft_ > 0) {
      --silentRequestsLeft_;
      muted = true;
    }
    handled = handleZ3mRequest(request.bytes, options_.z3m, faults.refuseWrites);
  } else {
    // A request of the wrong family or message kind gets no answer; only its name is recorded.
    handled.name = request.kind == MessageKind::Framed ? "frame" : "legacy packet";
    handled.name += " of the other family";
  }
  const bool answers = handled.answer && !muted;
  // A request that would have been answered but was muted is logged with "(no answer)".
  record(SimEventKind::Request, handled.name + (handled.answer && muted ? " (no answer)" : ""));
  if (handled.action == SimAction::SettingPagePrinted) record(SimEventKind::SettingPagePrinted);
  if (handled.action == SimAction::PrinterReset) {
    record(SimEventKind::PrinterReset);
    // Each reset restarts the silent count, even in the middle of an earlier silent stretch.
    silentRequestsLeft_ = faults.silentAfterReset;
  }
  if (answers) output_.schedule(std::move(*handled.answer), now_ + faults.answerDelay);
}

std::vector<SimWrite> SimulatedPrinter::sendNow(std::vector<std::uint8_t> message) {
  // Unsolicited messages go out at the current time, without answerDelay.
  output_.schedule(std::move(message), now_);
  return takeDue();
}

std::vector<SimWrite> SimulatedPrinter::sendAuxReport(const AuxReport& report) {
  return sendNow(encodeAuxReport(report));
}

std::vector<SimWrite> SimulatedPrinter::sendPresence() {
  return sendNow(presenceResponse());
}

std::vector<SimWrite> SimulatedPrinter::sendModuleInformation() {
  return sendNow(moduleInformationResponse(options_.z3m.module));
}

std::vector<SimWrite> SimulatedPrinter::sendEthernetInformation() {
  return sendNow(ethernetInformationResponse(options_.z3m.ethernet));
}

}  // namespace z3mq
