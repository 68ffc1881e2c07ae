#pragma once

#include <string>
#include <string_view>

#include "settings/json_fields.h"

namespace z3mq {

// A part of a file name made of a printer text: every character that Windows or Linux refuses in
// a name (controls, \ / : * ? " < > |, bytes that are not UTF-8) becomes '-', as do a leading
// dot (a hidden file) and trailing dots and spaces (dropped by Windows); a name Windows keeps for
// a device (CON, COM1, ...) gets a '-'. A part longer than 100 bytes is cut and ends in '~' and a
// short hash of the whole, so that different long serials keep different names.
std::string fileNamePart(std::string_view text);

// "<model>_<serial>" of a printer's document, each part as fileNamePart makes it; "printer" when
// the document names neither.
std::string printerFileStem(const Json& document);

// The name `read -o DIR` and the window's Save give a printer's document: printerFileStem with
// ".json".
std::string settingsFileName(const Json& document);

}  // namespace z3mq
