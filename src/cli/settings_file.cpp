/*
 * Maps printer families to the keys that documents use and back again, reads a settings file as
 * one JSON object, and works out which family a document is for. documentFamily trusts the
 * "family" field only when the settings groups the document holds agree with it, so an edited key
 * is caught early and not reported as a missing group. requireSameFamily then compares that family
 * with the printer's. Every refusal is a CliError with BadInput and a message meant for the user.
 */
#include "cli/settings_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/cli_error.h"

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
  // None falls through to the empty key, and familyOfKey maps that key back to None, as it does
  // any other unknown text.
  return "";
}

PrinterFamily familyOfKey(std::string_view key) {
  if (key == familyKey(PrinterFamily::Q470)) return PrinterFamily::Q470;
  if (key == familyKey(PrinterFamily::Z3M)) return PrinterFamily::Z3M;
  return PrinterFamily::None;
}

Json readSettingsFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    throw CliError(ExitCode::BadInput, path + ": cannot be read (" + std::strerror(errno) + ")");
  }
  // With exceptions off, malformed text gives a discarded value instead of throwing, so the error
  // can name the path.
  Json document = Json::parse(file, nullptr, false);
  if (document.is_discarded()) {
    throw CliError(ExitCode::BadInput, path + ": not a JSON document");
  }
  if (!document.is_object()) {
    throw CliError(ExitCode::BadInput, path + ": expected a settings object from \"z3mq read\"");
  }
  return document;
}

std::string familyName(PrinterFamily family) {
  std::string name(familyKey(family));
  // The cast to unsigned char keeps toupper defined for every byte. "z3m" becomes "Z3M", and None
  // stays "".
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

namespace {

// The family whose settings groups the document holds, or None when it holds neither's.
PrinterFamily contentFamily(const Json& document) {
  // menu is checked first, so a document that holds both Z3M's menu and Q470's groups counts as
  // Z3M.
  if (document.contains("menu")) return PrinterFamily::Z3M;
  if (document.contains("printing") || document.contains("network")) return PrinterFamily::Q470;
  return PrinterFamily::None;
}

}  // namespace

PrinterFamily documentFamily(const Json& document) {
  const auto family = document.find("family");
  // A missing or non-string family counts as None and is refused below, the same as an unknown
  // key.
  const PrinterFamily named = family != document.end() && family->is_string()
                                  ? familyOfKey(family->get<std::string>())
                                  : PrinterFamily::None;
  if (named == PrinterFamily::None) {
    throw CliError(ExitCode::BadInput, "family: expected \"q470\" or \"z3m\"");
  }
  // An edited family would otherwise surface as a missing group of the other family.
  const PrinterFamily held = contentFamily(document);
  // A document with neither family's groups keeps its named family. For example, family "q470"
  // with a "menu" group is refused, with a hint to set it back to "z3m".
  if (held != PrinterFamily::None && held != named) {
    throw CliError(ExitCode::BadInput, "family: this document holds " + familyName(held) +
                                           " settings but says \"" + std::string(familyKey(named)) +
                                           "\"; set it back to \"" + std::string(familyKey(held)) +
                                           "\"");
  }
  return named;
}

void requireSameFamily(PrinterFamily documentFamily, PrinterFamily printerFamily) {
  if (documentFamily == printerFamily) return;
  throw CliError(ExitCode::BadInput, "this document is for family " + familyName(documentFamily) +
                                         "; the printer is " + familyName(printerFamily));
}

}  // namespace z3mq
