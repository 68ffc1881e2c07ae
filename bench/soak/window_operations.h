#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "link/printer_models.h"
#include "settings/json_fields.h"
#include "sim/pty_printer.h"

namespace z3mq {

// What the technician does in the window, on a printer found through its device node.
enum class WindowOperation { Search, Read, Write, PrintPage };

struct WindowOutcome {
  // Empty when all went as the window should; otherwise what the window showed: "no answer",
  // "write failed", "printer gone", or a message box's text.
  std::string failure;
  // Read and write: each setting the printer holds otherwise than the pages show.
  std::vector<std::string> wrong;
  bool writeVerified = false;
};

// Runs one operation through a fresh headless window on the real Linux link: the search, the
// reads and WRITE of the window's own code, the printer's answers handed to the window as its
// receive worker hands them. Waits for the printer at most `timeout` each time it must answer.
// A WRITE loads `document` through the window's Load item (a file in `folder`) first; after it
// the printer must hold what the pages held. Nothing is backed up.
WindowOutcome runWindowOperation(WindowOperation operation, const std::string& devicePath,
                                 const PrinterModel& model, PtyPrinter& printer,
                                 const Json& document, std::chrono::milliseconds timeout,
                                 const std::filesystem::path& folder);

}  // namespace z3mq
