#pragma once

#include <string>
#include <string_view>

#include "link/printer_models.h"

namespace z3mq {

// Family and link kind of a device interface path, told from the lower-case vendor/product
// substrings it contains. The serial-emulation printers are looked for first; a path naming
// neither is taken for a printer-class one: the Z3M when it names 045B:5311, else the Q470.
struct PathClass {
  PrinterFamily family;
  LinkKind linkKind;
  const PrinterModel* model;  // the printer the path names, or nullptr
};
PathClass classifyInterfacePath(std::wstring_view path);

// The known printer whose lower-case substring ("vid_045b&pid_5310") is in the path, or nullptr.
const PrinterModel* printerNamedIn(std::wstring_view path);

// The name CreateFileW needs for a device given on the command line: "COM5" becomes
// "\\.\COM5" (ports from COM10 on are reachable only so); any other name is kept.
std::string win32DeviceName(const std::string& name);

}  // namespace z3mq
