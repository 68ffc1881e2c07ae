/*
 * Builds a loopback printer for a model from default SimOptions; LoopbackLink sets the family and
 * link kind from the model.
 */
#include "sim/demo_printer.h"

#include "sim/sim_options.h"

namespace z3mq {

std::unique_ptr<LoopbackLink> attachLoopbackPrinter(const PrinterModel& model,
                                                    Diagnostics diagnostics) {
  return std::make_unique<LoopbackLink>(model, SimOptions{}, std::move(diagnostics));
}

}  // namespace z3mq
