#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "link/diagnostics.h"
#include "link/printer_models.h"
#include "sim/loopback_link.h"

namespace z3mq {

// The printers demo mode can attach, by the names the command line takes: "q470", "q470-usb",
// "z3m", "z3m-usb" (a serial-emulation or a printer-class device of each family). Null for any
// other name.
const PrinterModel* simulatedPrinterModel(std::string_view name);

// What the window and the terminal say while a simulated printer of this model is attached.
std::string demoModeText(const PrinterModel& model);

// A simulated printer of that model with its factory settings, served in-process: the window
// finds it with its search and talks to it as to a real printer of that model.
std::unique_ptr<LoopbackLink> attachLoopbackPrinter(const PrinterModel& model,
                                                    Diagnostics diagnostics = {});

}  // namespace z3mq
