// A settings document as `write` takes it: parsed, checked for a printer of each kind, and the
// write frames it would send built without a printer. A refused document yields no frame; an
// accepted one, taken by a simulated printer and read back with the client's own decoders, gives
// back exactly the document's values, and every text it carries fits a printer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "document_round_trip.h"
#include "settings/document_error.h"
#include "settings/settings_file.h"

namespace {

using namespace z3mq;

constexpr const char* kCapabilityCodes[] = {"", "USE", "USEW", "USEB", "USS", "USSW", "USSB"};

[[noreturn]] void broken(const std::string& what, const std::vector<std::string>& details,
                         const TargetPrinter& printer) {
  std::fprintf(stderr, "%s (printer %s \"%s\", link %d)\n", what.c_str(),
               familyName(printer.family).c_str(), printer.capabilityCode.c_str(),
               static_cast<int>(printer.linkKind));
  for (const std::string& detail : details) std::fprintf(stderr, "  %s\n", detail.c_str());
  std::abort();
}

void writeTo(const Json& document, const TargetPrinter& printer) {
  const WriteFrames write = writeFramesFor(document, printer);
  if (write.refusal) {
    if (!write.frames.empty())
      broken("a refused document yields frames", {*write.refusal}, printer);
    return;
  }
  const Json readBack = documentAfterWrite(write.frames, printer);
  if (const auto notKept = valuesNotKept(document, readBack); !notKept.empty()) {
    broken("the round trip lost values", notKept, printer);
  }
  if (const auto texts = badPrinterTexts(readBack); !texts.empty()) {
    broken("texts a printer cannot hold were written", texts, printer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  Json document;
  try {
    document = parseSettingsFile(file, "document");
  } catch (const DocumentError&) {
    return 0;
  }
  // Both link kinds, every Q470 capability code; a document for one family is refused by the
  // other.
  int link = 0;
  for (const char* code : kCapabilityCodes) {
    writeTo(document, {PrinterFamily::Q470, LinkKind{link++ % 2}, code});
  }
  writeTo(document, {PrinterFamily::Z3M, LinkKind::SerialEmulate, ""});
  writeTo(document, {PrinterFamily::Z3M, LinkKind::ActualUsb, ""});
  return 0;
}
