#include "cli/printer_document.h"

#include "cli/q470_session.h"
#include "cli/z3m_session.h"

namespace z3mq {

Json readPrinterDocument(PrinterChannel& channel, std::chrono::milliseconds timeout) {
  if (channel.link().session().family == PrinterFamily::Q470) {
    return q470DocumentJson(Q470Session(channel, timeout).read());
  }
  return z3mDocumentJson(Z3mSession(channel, timeout).read());
}

}  // namespace z3mq
