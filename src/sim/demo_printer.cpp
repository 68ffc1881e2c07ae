#include "sim/demo_printer.h"

#include <array>

#include "sim/sim_options.h"

namespace z3mq {
namespace {

struct SimulatedName {
  std::string_view name;
  PrinterFamily family;
  LinkKind linkKind;
};

constexpr std::array<SimulatedName, 4> kSimulatedNames{{
    {"q470", PrinterFamily::Q470, LinkKind::SerialEmulate},
    {"q470-usb", PrinterFamily::Q470, LinkKind::ActualUsb},
    {"z3m", PrinterFamily::Z3M, LinkKind::SerialEmulate},
    {"z3m-usb", PrinterFamily::Z3M, LinkKind::ActualUsb},
}};

}  // namespace

const PrinterModel* simulatedPrinterModel(std::string_view name) {
  for (const SimulatedName& simulated : kSimulatedNames) {
    if (simulated.name != name) continue;
    for (const PrinterModel& model : kKnownPrinters) {
      if (model.family == simulated.family && model.linkKind == simulated.linkKind) return &model;
    }
  }
  return nullptr;
}

std::string demoModeText(const PrinterModel& model) {
  return "Demo mode: simulated " + std::string(model.modelName) + " printer";
}

std::unique_ptr<LoopbackLink> attachLoopbackPrinter(const PrinterModel& model,
                                                    Diagnostics diagnostics) {
  return std::make_unique<LoopbackLink>(model, SimOptions{}, std::move(diagnostics));
}

}  // namespace z3mq
