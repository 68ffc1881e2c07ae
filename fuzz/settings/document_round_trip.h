#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/printer_models.h"
#include "settings/json_fields.h"

namespace z3mq {

// The printer a document is written to: its family, link and (Q470) network capability code.
struct TargetPrinter {
  PrinterFamily family = PrinterFamily::Q470;
  LinkKind linkKind = LinkKind::SerialEmulate;
  std::string capabilityCode;
};

// What `write` makes of a document for `printer` without a printer: the refusal, or the frames
// it would send (the write requests only; the reads before and after are not part of it).
struct WriteFrames {
  std::optional<std::string> refusal;
  std::vector<std::vector<std::uint8_t>> frames;
};
WriteFrames writeFramesFor(const Json& document, const TargetPrinter& printer);

// The frames taken by a simulated printer of that kind, which is then read back the way `read`
// reads, with the client's own answer decoders: the document `read` would make of it.
Json documentAfterWrite(const std::vector<std::vector<std::uint8_t>>& frames,
                        const TargetPrinter& printer);

// Where the printer's document does not give back the written document's values: each
// setting a write carries whose value differs ("printing.Serial Settings.Baudrate: ...").
// Identity, what the printer only reports, and the Black Mark distances while the document
// switches Black Mark off are not written and so not compared.
std::vector<std::string> valuesNotKept(const Json& written, const Json& readBack);

// Every text of the written network groups that a printer could not hold as it came back:
// not representable in the code page, holding a control character or U+FFFD.
std::vector<std::string> badPrinterTexts(const Json& readBack);

}  // namespace z3mq
