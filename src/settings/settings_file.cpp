/*
 * Reads, checks and saves settings documents as JSON objects, and turns one into a SettingsToWrite
 * for its printer family. readSettingsFile opens a UTF-8 path and hands the stream to
 * parseSettingsFile, which caps the size before it parses. documentFamily takes the family from
 * the "family" text and checks it against the groups the document holds. settingsToWrite calls
 * documentFamily first, then refuses unknown keys and builds the Q470 or the Z3M part. familyOfKey
 * and familyName both derive their texts from familyKey.
 */
#include "settings/settings_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "settings/backups.h"
#include "settings/document_error.h"
#include "settings/document_keys.h"
#include "settings/json_text.h"
#include "settings/z3m_document.h"

namespace z3mq {

// Any value the switch does not return for, None included, falls through to the empty text.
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

// Matching is exact and case-sensitive, against the texts familyKey writes: "Z3M" or "" gives
// None.
PrinterFamily familyOfKey(std::string_view key) {
  if (key == familyKey(PrinterFamily::Q470)) return PrinterFamily::Q470;
  if (key == familyKey(PrinterFamily::Z3M)) return PrinterFamily::Z3M;
  return PrinterFamily::None;
}

Json readSettingsFile(const std::string& path) {
  std::error_code error;
  // A directory is refused here with a message pointing at the file read makes, instead of
  // surfacing as a read failure; the error_code overload keeps a failed check from throwing.
  if (std::filesystem::is_directory(pathFromUtf8(path), error)) {
    throw DocumentError(path + ": is a directory; give the settings file made by \"z3mq read\"");
  }
  std::ifstream file(pathFromUtf8(path), std::ios::binary);
  if (!file) throw DocumentError(path + ": cannot be read (" + std::strerror(errno) + ")");
  return parseSettingsFile(file, path);
}

Json parseSettingsFile(std::istream& file, const std::string& name) {
  // A settings document is a few kilobytes: anything far larger is not one, and reading it whole
  // would hold the window or exhaust memory.
  std::string text(kLargestSettingsFile + 1, '\0');
  // The buffer is one byte larger than the limit, so a single read tells an over-limit file from
  // one of exactly the limit: a file of 1,048,577 bytes fills the buffer, gcount equals its size
  // and the check below refuses it.
  try {
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
  } catch (const std::ios_base::failure&) {
    // The stream library reports a failed read (EIO, EISDIR) by throwing.
    throw DocumentError(name + ": cannot be read (" + std::strerror(errno) + ")");
  }
  // A file shorter than the buffer sets eof and fail but not bad, so only bad means a real read
  // error.
  if (file.bad()) throw DocumentError(name + ": cannot be read (" + std::strerror(errno) + ")");
  // gcount is what actually arrived; shrinking to it drops the zero padding before the parser sees
  // the text.
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > kLargestSettingsFile) {
    throw DocumentError(name + ": too large for a settings document (more than " +
                        std::to_string(kLargestSettingsFile / 1024) + " KB)");
  }
  Json document = parseJsonText(text, name);
  // An array or a bare value parses as JSON but is refused here.
  if (!document.is_object()) {
    throw DocumentError(name + ": expected a settings object from \"z3mq read\"");
  }
  return document;
}

std::string settingsFileText(const Json& document) {
  // Two-space indentation, and a trailing newline so the saved file ends with a line end.
  return document.dump(2) + '\n';
}

std::optional<std::string> writeSettingsFile(const std::filesystem::path& path,
                                             const Json& document, FileAccess access) {
  return replaceFileWhole(path, settingsFileText(document), access);
}

std::string familyName(PrinterFamily family) {
  std::string name(familyKey(family));
  // Upper-cases each byte through unsigned char, as toupper requires; None stays empty.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

namespace {

// The family whose settings groups the document holds, or None when it holds neither's.
PrinterFamily contentFamily(const Json& document) {
  // "menu" is tested first, so a document that holds both "menu" and "printing" counts as Z3M.
  if (document.contains("menu")) return PrinterFamily::Z3M;
  if (document.contains("printing") || document.contains("network")) return PrinterFamily::Q470;
  return PrinterFamily::None;
}

}  // namespace

PrinterFamily documentFamily(const Json& document) {
  const auto family = document.find("family");
  // A missing family, a non-text family and an unknown text all become None and get the same
  // message below.
  const PrinterFamily named = family != document.end() && family->is_string()
                                  ? familyOfKey(family->get<std::string>())
                                  : PrinterFamily::None;
  if (named == PrinterFamily::None) {
    throw DocumentError("family: expected \"q470\" or \"z3m\"");
  }
  // An edited family would otherwise surface as a missing group of the other family.
  const PrinterFamily held = contentFamily(document);
  // When the document holds neither family's groups, the named family stands.
  if (held != PrinterFamily::None && held != named) {
    throw DocumentError("family: this document holds " + familyName(held) +
                        " settings but says \"" + std::string(familyKey(named)) +
                        "\"; set it back to \"" + std::string(familyKey(held)) + "\"");
  }
  return named;
}

SettingsToWrite settingsToWrite(const Json& document, const Q470Document& q470Base) {
  SettingsToWrite settings;
  // The family comes first because refuseUnknownKeys needs it to know which keys belong.
  settings.family = documentFamily(document);
  refuseUnknownKeys(document, settings.family);
  // A missing or malformed identity or serial number is no error; serialNumber then stays empty.
  if (const auto identity = document.find("identity");
      identity != document.end() && identity->is_object()) {
    const auto serial = identity->find("serialNumber");
    if (serial != identity->end() && serial->is_string()) settings.serialNumber = *serial;
  }
  // Only the presence of the backup key counts, not its value.
  settings.fromBackup = document.contains(kBackupKey);
  // Anything but Q470 is taken as Z3M here, since documentFamily has already refused None.
  if (settings.family == PrinterFamily::Q470) {
    settings.q470 = q470DocumentFromJson(document, q470Base);
  } else {
    settings.z3m = z3mMenuFromJson(document);
  }
  return settings;
}

void requireSameFamily(PrinterFamily documentFamily, PrinterFamily printerFamily) {
  if (documentFamily == printerFamily) return;
  throw DocumentError("this document is for family " + familyName(documentFamily) +
                      "; the printer is " + familyName(printerFamily));
}

}  // namespace z3mq
