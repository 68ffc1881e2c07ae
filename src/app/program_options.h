#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "link/printer_models.h"

namespace z3mq {

// What the desktop program's command line asks for. Without options the program runs discovery
// as usual.
struct ProgramOptions {
  // A simulated printer to attach instead of looking for a real one.
  const PrinterModel* simulate = nullptr;
  // Attach the simulated printer only when no known printer is present.
  bool onlyIfAbsent = false;
  // --codepage: the printers' code page; empty for Z3MQ_CODEPAGE or the default.
  std::string codePage;
  // --record FILE: what crosses the link while the program runs; --redact: without secrets.
  std::string record;
  bool redact = false;
};

// --simulate MODEL or --simulate-if-absent MODEL, MODEL one of q470, q470-usb, z3m, z3m-usb;
// --codepage NAME; --record FILE [--redact]. arguments[0] is the program. A usage error gives its
// message; --help prints the usage and --version the version, and each exits.
std::variant<ProgramOptions, std::string> parseProgramOptions(
    const std::vector<std::string>& arguments);

// The printers demo mode can attach, by the names the command line takes: "q470", "q470-usb",
// "z3m", "z3m-usb" (a serial-emulation or a printer-class device of each family). Null for any
// other name.
const PrinterModel* simulatedPrinterModel(std::string_view name);

// What the window and the terminal say while a simulated printer of this model is attached.
std::string demoModeText(const PrinterModel& model);

}  // namespace z3mq
