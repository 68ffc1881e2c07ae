#include "settings/settings_file.h"

#include <fstream>

#include "settings/document_error.h"
#include "settings/z3m_document.h"

namespace z3mq {

std::string_view familyKey(PrinterFamily family) {
  switch (family) {
    case PrinterFamily::Q470:
      return "q470";
    case PrinterFamily::Z3M:
      return "z3m";
    case PrinterFamily::None:
      break;
  }
  return "";
}

PrinterFamily familyOfKey(std::string_view key) {
  if (key == familyKey(PrinterFamily::Q470)) return PrinterFamily::Q470;
  if (key == familyKey(PrinterFamily::Z3M)) return PrinterFamily::Z3M;
  return PrinterFamily::None;
}

Json readSettingsFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw DocumentError(path + ": cannot be read");
  Json document = Json::parse(file, nullptr, false);
  if (document.is_discarded()) {
    throw DocumentError(path + ": not a JSON document");
  }
  if (!document.is_object()) {
    throw DocumentError(path + ": expected a settings object from \"z3mq read\"");
  }
  return document;
}

PrinterFamily documentFamily(const Json& document) {
  const auto family = document.find("family");
  const PrinterFamily named = family != document.end() && family->is_string()
                                  ? familyOfKey(family->get<std::string>())
                                  : PrinterFamily::None;
  if (named == PrinterFamily::None) {
    throw DocumentError("family: expected \"q470\" or \"z3m\"");
  }
  return named;
}

SettingsToWrite settingsToWrite(const Json& document) {
  SettingsToWrite settings;
  settings.family = documentFamily(document);
  if (settings.family == PrinterFamily::Q470) {
    settings.q470 = q470DocumentFromJson(document);
  } else {
    settings.z3m = z3mMenuFromJson(document);
  }
  return settings;
}

void requireSameFamily(PrinterFamily documentFamily, PrinterFamily printerFamily) {
  if (documentFamily == printerFamily) return;
  throw DocumentError("family: the settings are for a " + std::string(familyKey(documentFamily)) +
                      " printer, this printer is a " + std::string(familyKey(printerFamily)) +
                      " printer");
}

}  // namespace z3mq
