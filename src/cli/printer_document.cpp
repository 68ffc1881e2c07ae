/*
 * Reads the whole document through the session of the link's family and builds the names that the
 * client's lines give printers.
 */
#include "cli/printer_document.h"

#include "cli/q470_session.h"
#include "cli/z3m_session.h"

namespace z3mq {

Json readPrinterDocument(PrinterChannel& channel, std::chrono::milliseconds timeout) {
  // Any family other than Q470 is read as Z3M.
  Json document = channel.link().session().family == PrinterFamily::Q470
                      ? q470DocumentJson(Q470Session(channel, timeout).read())
                      : z3mDocumentJson(Z3mSession(channel, timeout).read());
  channel.identified(printerName(document["identity"]));
  return document;
}

std::string printerName(const std::string& modelName, const std::string& serialNumber) {
  return modelName + " SN " + serialNumber;
}

std::string printerName(const Json& identity) {
  // Missing keys become empty text, so an identity without either key gives " SN ".
  return printerName(identity.value("modelName", ""), identity.value("serialNumber", ""));
}

}  // namespace z3mq
