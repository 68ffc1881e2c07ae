/*
 * Keeps what each printer message says about the printer. Framed answers feed the Q470 document
 * and its read flag; legacy answers feed the Z3M identity and menu block. Any other message leaves
 * the record unchanged.
 */
#include "app/printer_read_record.h"

#include "framed/codec/frame.h"
#include "legacy/codec/response.h"
#include "settings/q470_answers.h"

namespace z3mq {

void PrinterReadRecord::observe(const Message& message) {
  if (message.kind == MessageKind::Framed) observeFramed(message);
  if (message.kind == MessageKind::Legacy) observeLegacy(message);
}

void PrinterReadRecord::observeFramed(const Message& message) {
  const auto answer = readFrame(message.bytes);
  // A frame that does not decode is skipped.
  if (!answer) return;
  applyQ470ReadAnswer(*answer, q470_);
  if (answer->code == FramedCode::ReadBlackMark) q470SettingsRead_ = true;
}

void PrinterReadRecord::observeLegacy(const Message& message) {
  switch (classifyLegacyResponse(message.bytes)) {
    case LegacyResponseKind::Information:
      z3mIdentity_ = readInformationResponse(message.bytes);
      break;
    case LegacyResponseKind::MenuSwitch:
      z3mMenuRead_ = true;
      // Each menu answer replaces the block, so the last one wins.
      z3mMenuBlock_ = menuBlockOfResponse(message.bytes);
      break;
    default:
      break;
  }
}

}  // namespace z3mq
