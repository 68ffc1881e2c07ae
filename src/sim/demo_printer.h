#pragma once

#include <memory>

#include "link/diagnostics.h"
#include "link/printer_models.h"
#include "sim/loopback_link.h"

namespace z3mq {

// A simulated printer of that model with its factory settings, served in-process: the window
// finds it with its search and talks to it as to a real printer of that model.
std::unique_ptr<LoopbackLink> attachLoopbackPrinter(const PrinterModel& model,
                                                    Diagnostics diagnostics = {});

}  // namespace z3mq
