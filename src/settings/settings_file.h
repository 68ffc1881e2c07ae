#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "legacy/codec/menu_block.h"
#include "link/printer_models.h"
#include "settings/json_fields.h"
#include "settings/q470_document.h"

namespace z3mq {

// "q470" or "z3m", as documents and options name the families; "" for None.
std::string_view familyKey(PrinterFamily family);
// "Q470" or "Z3M", as messages name the families.
std::string familyName(PrinterFamily family);
// PrinterFamily::None for any other text.
PrinterFamily familyOfKey(std::string_view key);

// Reads a settings file. Throws DocumentError when it cannot be read or is not one JSON
// object.
Json readSettingsFile(const std::string& path);
// The same for a file already open; `name` names it in messages.
Json parseSettingsFile(std::istream& file, const std::string& name);

// A document as `read` saves it: indented, with a final line end.
std::string settingsFileText(const Json& document);
// Saves a document whole or not at all: a file already at `path` is replaced only once the new
// one is complete. Returns why it could not be saved, or nullopt.
std::optional<std::string> writeSettingsFile(const std::filesystem::path& path,
                                             const Json& document);
// A path given as UTF-8, whatever the platform's narrow encoding.
std::filesystem::path pathFromUtf8(const std::string& path);
// A file name for a printer's document: its serial number when that is a plain name, else the
// last part of its device node's path; with ".json".
std::string settingsFileName(const Json& document, const std::string& devicePath);

// The family a document's "family" names; throws DocumentError for none, and when the
// document holds the settings groups of the other family.
PrinterFamily documentFamily(const Json& document);

// A settings document checked for its family's fields, ready to be written.
struct SettingsToWrite {
  PrinterFamily family = PrinterFamily::None;
  Q470Document q470;
  MenuSelections z3m;
};
// Throws DocumentError naming the first field that cannot be written. Q470 values the document
// does not carry keep those of `q470Base`.
SettingsToWrite settingsToWrite(const Json& document, const Q470Document& q470Base = {});

// Checks that the settings are for the printer's family before anything is sent.
void requireSameFamily(PrinterFamily documentFamily, PrinterFamily printerFamily);

}  // namespace z3mq
