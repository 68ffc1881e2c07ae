#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "cli/printer_channel.h"
#include "framed/codec/frame.h"
#include "settings/q470_document.h"

namespace z3mq {

// The window's checks, in the order WRITE makes them on each tab: Black Mark ranges, then the
// text lengths, on the values that differ from those `printer` (read from it now) holds.
// CliError(CheckFailed) with the window's message.
void checkBeforeWriting(const Q470Document& document, const Json& printer);

// What this printer's capability code asks of the document: the network groups it writes must be
// there (CliError(BadInput) naming the missing group), and their texts must fit the printers'
// code page (CliError(CheckFailed) with the window's message).
void checkForThisPrinter(const Q470Document& document, const std::string& capabilityCode);

// The operations of the window on a Q470 printer, one request after the answer to the one before
// as the read chain goes, each answer awaited for at most `timeout`. A printer that stays silent
// ends the operation with CliError(NoAnswer).
class Q470Session {
 public:
  Q470Session(PrinterChannel& channel, std::chrono::milliseconds timeout)
      : channel_(channel), timeout_(timeout) {}

  // Model name, firmware, font version and serial number: the identity part of the read chain.
  Q470PrinterIdentity identify();

  // The whole read chain: identity, printing settings, then the network requests that the
  // capability code calls for, as the window reads with its network tab in view.
  Q470Document read();

  // The window's WRITE: the fourteen printing requests and the network requests that this
  // printer's capability code calls for, all at once, and the acknowledgements the printer owes,
  // collected for up to `timeout`. checkForThisPrinter comes first; the caller makes the value
  // checks, knowing what the printer holds. Returns what was written
  // ("the printing settings"), for the user. `printer` is what the printer holds now: the
  // Black Mark distances go only when they change (q470WriteRequests).
  std::string write(const Q470Document& document, const Q470PrinterIdentity& identity,
                    const Q470Document& printer);

  void printSettingPage();

 private:
  // Sends `first` and follows the chain until the answer to `last`, or to its end.
  void runChain(FramedRequest first, std::optional<FramedCode> last, Q470Document& document);
  void send(const FramedRequest& request);
  Message awaitAnswer(FramedCode code);

  PrinterChannel& channel_;
  const std::chrono::milliseconds timeout_;
};

}  // namespace z3mq
