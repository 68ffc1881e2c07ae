/*
 * Drives the legacy request-and-answer exchanges with a Z3M printer over a PrinterChannel. Each
 * request is sent, then awaitResponse pulls legacy messages until one of the wanted kinds arrives
 * or the timeout passes. read identifies the printer before it reads the menu block. write sends
 * the reset only after the printer acknowledges the new block. A request that expects no answer is
 * sent so that nothing waits for it.
 */
#include "cli/z3m_session.h"

#include <algorithm>

#include "cli/cli_error.h"
#include "codec/text.h"
#include "legacy/codec/requests.h"

namespace z3mq {
namespace {

// A request without an answer (the reset, the setting page) is awaited by nobody.
void send(PrinterChannel& channel, const LegacyRequest& request) {
  channel.send(request.bytes, request.expectsAnswer,
               request.expectsAnswer ? TakenProof::AwaitedAnswer : TakenProof::Drain);
}

}  // namespace

Message Z3mSession::awaitResponse(std::initializer_list<LegacyResponseKind> kinds,
                                  const char* request) {
  // One deadline covers the whole wait, so unrelated packets arriving in between do not extend it.
  const Deadline deadline = std::chrono::steady_clock::now() + timeout_;
  // Once the deadline passes, next returns nothing, and the loop falls through to the NoAnswer
  // error below.
  while (auto message = channel_.next(MessageKind::Legacy, deadline)) {
    const LegacyResponseKind kind = classifyLegacyResponse(message->bytes);
    // A not-ready answer ends the wait at once, whatever kinds were asked for.
    if (kind == LegacyResponseKind::ModuleNotReady) {
      throw CliError(ExitCode::NoAnswer, "ESP32 Module not ready");
    }
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return std::move(*message);
  }
  throw CliError(ExitCode::NoAnswer, std::string("no answer to the ") + request + " within " +
                                         std::to_string(timeout_.count()) + " ms");
}

PrinterInformation Z3mSession::identify() {
  send(channel_, informationRequest());
  return readInformationResponse(
      awaitResponse({LegacyResponseKind::Information}, "information request").bytes);
}

Z3mDocument Z3mSession::read() {
  Z3mDocument document;
  document.identity = identify();
  send(channel_, menuReadRequest());
  const Message menu = awaitResponse({LegacyResponseKind::MenuSwitch}, "menu read request");
  // The raw block is kept beside its decoded menu, so the document holds both the bytes the
  // printer sent and their meaning.
  document.block = menuBlockOfResponse(menu.bytes);
  document.menu = decodeMenuBlock(*document.block);
  return document;
}

std::vector<std::string> Z3mSession::write(const MenuBlock& block) {
  send(channel_, menuWriteRequest(block));
  const Message answer =
      awaitResponse({LegacyResponseKind::WriteAcknowledged, LegacyResponseKind::WriteRefused},
                    "menu write request");
  // awaitResponse accepts either kind, so the answer is classified again to tell an
  // acknowledgement from a refusal.
  if (classifyLegacyResponse(answer.bytes) == LegacyResponseKind::WriteRefused) {
    throw CliError(ExitCode::NoAnswer, "Failed to write!!");
  }
  // The reset is sent without waiting, so the returned messages do not show that the printer came
  // back.
  send(channel_, resetRequest());
  return {"The MENU setting completed successfully.", "Reset Printer Device"};
}

void Z3mSession::printSettingPage() {
  send(channel_, settingPageRequest());
}

}  // namespace z3mq
