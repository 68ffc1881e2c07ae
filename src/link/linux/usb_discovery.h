#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/diagnostics.h"
#include "link/linux/device_node.h"
#include "link/printer_models.h"
#include "link/session.h"

namespace z3mq {

// enumerateUsbPrinters() (link/device_link.h) lists the tty and usbmisc nodes whose USB device
// is one of the known printers.

// Tries the known printers in enumeration order and returns the first that opens exclusively.
// Records each one's node path and model in the session before trying it, so that they name the
// last printer tried even when none opens; leaves them as they were when none is present.
NodeFd findUsbPrinter(PrinterSession& session, const Diagnostics& diagnostics);

}  // namespace z3mq
