/*
 * Turns the desktop program's command line into ProgramOptions with CLI11, or into a usage
 * message. Both simulate options take a model name, which a name table resolves to a family and
 * link kind and then to the first matching entry of kKnownPrinters. Help and version print and
 * exit the process instead of returning.
 */
#include "app/program_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "codec/code_page.h"

namespace z3mq {
namespace {

struct SimulatedName {
  std::string_view name;
  PrinterFamily family;
  LinkKind linkKind;
};

// Each name chooses a family and a link kind, not a particular model: two names per family.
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
    // The result points into kKnownPrinters, so it stays valid; if several models match, the first
    // listed wins.
    for (const PrinterModel& model : kKnownPrinters) {
      if (model.family == simulated.family && model.linkKind == simulated.linkKind) return &model;
    }
  }
  return nullptr;
}

std::string demoModeText(const PrinterModel& model) {
  return "Demo mode: simulated " + std::string(model.modelName) + " printer";
}

std::variant<ProgramOptions, std::string> parseProgramOptions(
    const std::vector<std::string>& arguments) {
  // The usage text names the program after the last path part of arguments[0], or a fixed name
  // when there are no arguments.
  CLI::App parser("Configures Z3M and Q470 receipt printers attached by USB.",
                  arguments.empty() ? std::string("z3mq-setting-tool")
                                    : std::filesystem::path(arguments.front()).filename().string());
  std::string simulate;
  std::string simulateIfAbsent;
  ProgramOptions options;
  auto* simulateOption =
      parser.add_option("--simulate", simulate,
                        "Attach a simulated printer instead of looking for a real one: "
                        "q470, q470-usb, z3m or z3m-usb.");
  auto* ifAbsentOption =
      parser.add_option("--simulate-if-absent", simulateIfAbsent,
                        "Attach a simulated printer of this model when no printer is attached.");
  // Giving both options makes CLI11 throw a ParseError, which is returned below as a message.
  simulateOption->excludes(ifAbsentOption);
  parser.add_option("--codepage", options.codePage, kCodePageOptionHelp);
  auto* recordOption = parser.add_option(
      "--record", options.record,
      "Record every byte exchanged with printers in FILE, private, for replay with "
      "z3mq-printer-sim --replay; saved when the program ends, never over an existing file.");
  parser
      .add_flag("--redact", options.redact,
                "With --record: replace each byte of a Wi-Fi password or PIN code by '*', in "
                "the printers' answers and in the requests written to them; the recording "
                "still replays. Without it the recording holds them.")
      ->needs(recordOption);
  parser.set_version_flag("--version", Z3MQ_VERSION);
  // arguments[0] is the program, so it is left out.
  std::vector<std::string> rest(arguments.empty() ? arguments.begin() : arguments.begin() + 1,
                                arguments.end());
  std::reverse(rest.begin(), rest.end());  // the parser takes them from the back
  try {
    parser.parse(rest);
  } catch (const CLI::CallForHelp&) {
    std::fputs(parser.help().c_str(), stdout);
    std::exit(0);
  } catch (const CLI::CallForVersion&) {
    std::fputs(Z3MQ_VERSION "\n", stdout);
    std::exit(0);
  } catch (const CLI::ParseError& error) {
    // Any other parse error comes back as its text, the variant's string alternative.
    return std::string(error.what());
  }
  // The two options exclude each other, so at most one name is set. For example,
  // --simulate-if-absent q470 gives onlyIfAbsent true and model "q470". An empty name counts as
  // not given.
  options.onlyIfAbsent = !simulateIfAbsent.empty();
  const std::string& model = options.onlyIfAbsent ? simulateIfAbsent : simulate;
  if (model.empty()) return options;
  options.simulate = simulatedPrinterModel(model);
  if (options.simulate == nullptr) {
    // Names must match exactly, so "Q470" in capitals is an error, not a request for no
    // simulation.
    return "unknown printer model '" + model + "' (choose q470, q470-usb, z3m or z3m-usb)";
  }
  return options;
}

}  // namespace z3mq
