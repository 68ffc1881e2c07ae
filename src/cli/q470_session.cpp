/*
 * Drives a Q470 printer's framed exchange over a PrinterChannel. Reads send one request, wait for
 * the answer with the same code, fold it into a Q470Document and let nextReadRequest pick the next
 * request, so the answers set the chain's order. Writing checks the document against the
 * capability code first, sends every request without waiting, then collects the owed
 * acknowledgements against one shared deadline. A silent printer ends an operation with
 * CliError(NoAnswer); the two free check functions turn document problems into CliErrors before
 * anything is sent.
 */
#include "cli/q470_session.h"

#include <algorithm>

#include "cli/cli_error.h"
#include "codec/text.h"
#include "framed/codec/maintenance.h"
#include "framed/codec/network_capability.h"
#include "framed/codec/network_checks.h"
#include "framed/codec/print_settings_encode.h"
#include "framed/codec/read_chain.h"
#include "settings/q470_answers.h"
#include "settings/q470_write_requests.h"

namespace z3mq {
namespace {

// For example, 1500 ms becomes "1500 ms".
std::string timeoutText(std::chrono::milliseconds timeout) {
  return std::to_string(timeout.count()) + " ms";
}

}  // namespace

void checkBeforeWriting(const Q470Document& document, const Json& printer) {
  if (auto failure = q470ValueCheckFailure(document, &printer)) {
    throw CliError(ExitCode::CheckFailed, *failure);
  }
}

void checkForThisPrinter(const Q470Document& document, const std::string& capabilityCode) {
  // The missing-group check comes first, so a document lacking a group fails as BadInput rather
  // than CheckFailed.
  if (auto missing = missingQ470NetworkGroup(document, capabilityCode)) {
    throw CliError(ExitCode::BadInput, *missing);
  }
  // Texts that go as the bytes the printer held need no encoding.
  if (auto failure =
          firstUnencodableNetworkText(capabilityCode, networkWithoutHeldTexts(document))) {
    throw CliError(ExitCode::CheckFailed, *failure);
  }
}

void Q470Session::send(const FramedRequest& request) {
  // The frame is built for the open session's link kind.
  channel_.send(buildFrame(channel_.link().session().linkKind, request), true);
}

Message Q470Session::awaitAnswer(FramedCode code) {
  // One deadline covers the whole wait: frames with other codes, or frames that do not parse, are
  // skipped without extending it, and when next returns nothing the loop ends in the throw.
  const Deadline deadline = std::chrono::steady_clock::now() + timeout_;
  while (auto message = channel_.next(MessageKind::Framed, deadline)) {
    const auto frame = readFrame(message->bytes);
    if (frame && frame->code == code) return std::move(*message);
  }
  throw CliError(ExitCode::NoAnswer, "no answer to " + std::string(framedCodeName(code)) +
                                         " within " + timeoutText(timeout_));
}

void Q470Session::runChain(FramedRequest first, std::optional<FramedCode> last,
                           Q470Document& document) {
  std::optional<FramedRequest> request = std::move(first);
  while (request) {
    send(*request);
    const Message message = awaitAnswer(request->code);
    // readFrame already parsed this message inside awaitAnswer, so the optional holds a frame.
    const FrameView answer = *readFrame(message.bytes);
    applyQ470ReadAnswer(answer, document);
    // With `last` empty this comparison never holds, and the chain runs until nextReadRequest
    // returns none.
    if (answer.code == last) return;
    request = nextReadRequest(answer.code, answer.payload, document.identity.capabilityCode);
    // With the network tab in view, the Black Mark answer goes on into the network settings.
    if (answer.code == FramedCode::ReadBlackMark) {
      // Replaces whatever nextReadRequest gave after Black Mark.
      request = networkReadRequest(document.identity.capabilityCode);
    }
  }
}

Q470PrinterIdentity Q470Session::identify() {
  Q470Document document;
  // Stops at the serial number's answer, so only the identity part of the document is filled.
  runChain({FramedCode::ReadModelName, {}}, FramedCode::ReadSerialNumber, document);
  return document.identity;
}

Q470Document Q470Session::read() {
  Q470Document document;
  runChain({FramedCode::ReadModelName, {}}, std::nullopt, document);
  return document;
}

std::string Q470Session::write(const Q470Document& document, const Q470PrinterIdentity& identity,
                               const Q470Document& printer) {
  // Runs before anything is sent, so a document this printer cannot take leaves it untouched.
  checkForThisPrinter(document, identity.capabilityCode);

  const std::vector<FramedRequest> requests =
      q470WriteRequests(document, identity.capabilityCode, printer);
  // True when the capability code calls for at least one network request; it only chooses the
  // summary text.
  const bool network = !networkWriteRequests(identity.capabilityCode, document.network).empty();

  std::vector<FramedCode> owed;
  for (const FramedRequest& request : requests) {
    send(request);
    // Only requests answered by an acknowledgement are owed; a code sent twice is owed twice,
    // since each matching answer erases one entry.
    if (answerIsAcknowledgement(request.code)) owed.push_back(request.code);
  }
  const Deadline deadline = std::chrono::steady_clock::now() + timeout_;
  while (!owed.empty()) {
    const auto message = channel_.next(MessageKind::Framed, deadline);
    if (!message) break;
    const auto frame = readFrame(message->bytes);
    // A frame that does not parse maps to owed.end() and is ignored.
    const auto found = frame ? std::find(owed.begin(), owed.end(), frame->code) : owed.end();
    if (found != owed.end()) owed.erase(found);
  }

  const std::string summary =
      !network ? "the printing settings"
               : "the printing and network settings (" + identity.capabilityCode + ")";
  // Everything was already sent; for two unanswered codes, both names are joined with ", " in the
  // error.
  if (!owed.empty()) {
    std::vector<std::string> missing;
    for (FramedCode code : owed) missing.emplace_back(framedCodeName(code));
    throw CliError(ExitCode::NoAnswer, "sent " + summary + ", but no acknowledgement came within " +
                                           timeoutText(timeout_) + " for " +
                                           joinedText(missing, ", ") +
                                           "; whether the printer kept them is unknown");
  }
  return summary;
}

void Q470Session::printSettingPage() {
  // The printer prints it and answers nothing that is used.
  channel_.send(buildFrame(channel_.link().session().linkKind, printSettingPageRequest()), true,
                TakenProof::Drain);
}

}  // namespace z3mq
