/*
 * Starts a simulated printer on a pseudo-terminal and sends the link to its slave node in place of
 * discovery. Deleting the returned handle through StopDemoPrinter stops the simulator.
 */
#include "gui/simulated_printer_attach.h"

#include "sim/simulated_pty.h"

namespace z3mq {

void StopDemoPrinter::operator()(SimulatedPty* printer) const {
  delete printer;
}

DemoPrinter attachSimulatedPrinter(LinuxLink& link, const PrinterModel& model) {
  SimOptions options;
  options.family = model.family;
  options.linkKind = model.linkKind;
  DemoPrinter printer(startSimulatedPrinterOnPty(options).release());
  link.replaceDiscovery(printer->slavePath(), model);
  return printer;
}

}  // namespace z3mq
