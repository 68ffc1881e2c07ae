/*
 * Builds, from a simulated printer's own state rather than a read, the settings document that
 * `read` would give for its family.
 */
#include "held_document.h"

#include "framed/codec/network_capability.h"
#include "settings/q470_document.h"
#include "settings/z3m_document.h"

namespace z3mq {

Json heldDocument(const SimulatedPrinter& printer) {
  if (printer.family() == PrinterFamily::Z3M) {
    return z3mDocumentJson({printer.z3m().identity, decodeMenuBlock(printer.z3m().menu)});
  }
  Q470Document document;
  document.printing = printer.q470().printSettings;
  document.network = printer.q470().network;
  const std::string& firmware = printer.q470().identity.firmwareVersion;
  // From "V1.00 USEW" this passes "USEW"; with no space, npos + 1 wraps to 0 and the whole
  // firmware text passes.
  document.networkGroups = networkGroupsOf(firmware.substr(firmware.find(' ') + 1));
  return q470DocumentJson(document);
}

}  // namespace z3mq
