#pragma once

#include <chrono>

#include "cli/printer_commands.h"
#include "settings/settings_file.h"

namespace z3mq {

// Compares the printer's settings with the document's: Ok when equal, Differs (with every
// difference listed) when not.
PrinterCommand diffCommand(std::chrono::milliseconds timeout, SettingsToWrite settings);

struct WriteOptions {
  bool force = false;  // write even when the printer already holds the settings
  bool verify = true;  // read the settings back and compare them
  // How long a Z3M printer may take to answer again after its reset.
  std::chrono::milliseconds resetBound{30000};
};

// Reads the printer first and writes only when something differs (or when forced): a backup of
// what the printer held, the window's whole WRITE sequence, then the settings read back and
// compared. A setting the printer did not keep ends with NotKept, a read-back that fails with
// NotVerified.
PrinterCommand writeCommand(std::chrono::milliseconds timeout, SettingsToWrite settings,
                            WriteOptions options);

}  // namespace z3mq
