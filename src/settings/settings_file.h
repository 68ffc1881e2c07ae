#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_being_written.h"
#include "legacy/codec/menu_block.h"
#include "link/printer_models.h"
#include "settings/json_fields.h"
#include "settings/q470_document.h"
#include "settings/z3m_document.h"

namespace z3mq {

// "q470" or "z3m", as documents and options name the families; "" for None.
std::string_view familyKey(PrinterFamily family);
// "Q470" or "Z3M", as messages name the families.
std::string familyName(PrinterFamily family);
// PrinterFamily::None for any other text.
PrinterFamily familyOfKey(std::string_view key);

// Settings documents are a few kilobytes; larger files are refused before they are parsed.
inline constexpr std::size_t kLargestSettingsFile = 1024 * 1024;

// Reads a settings file; `path` is UTF-8. Throws DocumentError when it cannot be read, is larger
// than kLargestSettingsFile or is not one JSON object.
Json readSettingsFile(const std::string& path);
// The same for a file already open; `name` names it in messages.
Json parseSettingsFile(std::istream& file, const std::string& name);

// A document as `read` saves it: indented, with a final line end.
std::string settingsFileText(const Json& document);
// Saves a document whole or not at all (see FileBeingWritten): a file already at `path` is
// replaced only once the new one is complete and on the disk. Returns why it could not be saved,
// or nullopt.
std::optional<std::string> writeSettingsFile(const std::filesystem::path& path,
                                             const Json& document,
                                             FileAccess access = FileAccess::Usual);

// The family a document's "family" names; throws DocumentError for none, and when the
// document holds the settings groups of the other family.
PrinterFamily documentFamily(const Json& document);

// A settings document checked for its family's fields, ready to be written.
struct SettingsToWrite {
  PrinterFamily family = PrinterFamily::None;
  // The serial number of the printer the document was read from; empty for a template, a
  // document without an identity.
  std::string serialNumber;
  // A backup the client saved: every value came from the printer and goes back unchecked.
  bool fromBackup = false;
  Q470Document q470;
  Z3mMenuToWrite z3m;
};
// Throws DocumentError naming the first field that cannot be written. Q470 values the document
// does not carry keep those of `q470Base`.
SettingsToWrite settingsToWrite(const Json& document, const Q470Document& q470Base = {});

// Checks that the settings are for the printer's family before anything is sent.
void requireSameFamily(PrinterFamily documentFamily, PrinterFamily printerFamily);

}  // namespace z3mq
