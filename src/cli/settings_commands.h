#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "cli/printer_commands.h"
#include "settings/settings_file.h"

namespace z3mq {

// Compares the printer's settings with the document's: Ok when equal, Differs (with every
// difference listed) when not. A secret that differs shows as "******** → ******** (changed)"
// unless showSecrets.
PrinterCommand diffCommand(std::chrono::milliseconds timeout, SettingsToWrite settings,
                           bool showSecrets = false);

struct WriteOptions {
  bool force = false;        // write even when the printer already holds the settings
  bool verify = true;        // read the settings back and compare them
  bool backup = true;        // save what the printer held before writing to it
  bool showSecrets = false;  // list a changed password or PIN code as it is, not masked
  // Write a document read from one printer (it names its serial number) to another.
  bool toOtherPrinter = false;
  // How long a Z3M printer may take to answer again after its reset.
  std::chrono::milliseconds resetBound{30000};
};

// Reads the printer first and refuses, with BadInput and before anything is sent, a document read
// from another printer unless told to copy it. Writes only when something differs (or when
// forced): a backup of
// what the printer held (unless told not to), the window's whole WRITE sequence, then the settings
// read back and compared. A setting the printer did not keep ends with NotKept, a read-back that
// fails with NotVerified.
PrinterCommand writeCommand(std::chrono::milliseconds timeout, SettingsToWrite settings,
                            WriteOptions options);

// write and diff with a document for each family (a shop with printers of both): the command made
// for each document, run on a printer with the one of its family. A printer of a family no
// document is for gets the first, which refuses it. Throws DocumentError for a file that cannot
// be read or written and for two documents of one family.
PrinterCommand commandForFamily(const std::vector<std::string>& files,
                                const std::function<PrinterCommand(SettingsToWrite)>& make);

}  // namespace z3mq
