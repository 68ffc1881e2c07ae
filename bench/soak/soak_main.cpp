// z3mq-soak: thousands of the client's operations on simulated printers of both families, with
// faults drawn at random, watching for failures nobody expects, settings lost or written wrong,
// and memory, descriptors or threads that grow. Seeded: the same seed runs the same operations.
// Usage: z3mq-soak [OPERATIONS [SEED [TIMEOUT_MS]]]; exit 0 when all is well, 1 when not, 2 when it
// cannot run.
#include <dirent.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>

#include "cli/printer_commands.h"
#include "cli/printer_runner.h"
#include "cli/settings_commands.h"
#include "framed/codec/network_capability.h"
#include "random_documents.h"
#include "settings/settings_comparison.h"
#include "settings/z3m_document.h"
#include "sim/simulated_pty.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;

// Short waits keep a run to minutes; a delayed answer still comes well within the time-out.
constexpr std::chrono::milliseconds kDefaultTimeout{500};
constexpr std::chrono::milliseconds kResetBound{300};
constexpr std::size_t kSampleEvery = 1000;
constexpr long kWarmUp = 1000;  // operations before memory must stay flat
constexpr long kMemorySlackKb = 2 * 1024;

enum class Operation { Identify, Read, Write, PrintPage };
constexpr std::array kOperations{Operation::Identify, Operation::Read, Operation::Write,
                                 Operation::PrintPage};
enum class Fault { None, Unplug, Noise, StopsReading, Delayed, Split };
constexpr std::array kFaults{Fault::None,         Fault::Unplug,  Fault::Noise,
                             Fault::StopsReading, Fault::Delayed, Fault::Split};

const char* operationName(Operation operation) {
  switch (operation) {
    case Operation::Identify:
      return "identify";
    case Operation::Read:
      return "read";
    case Operation::Write:
      return "write+verify";
    case Operation::PrintPage:
      return "print test page";
  }
  return "";
}

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "none";
    case Fault::Unplug:
      return "unplugged midway";
    case Fault::Noise:
      return "noise before answers";
    case Fault::StopsReading:
      return "stops reading";
    case Fault::Delayed:
      return "answers delayed";
    case Fault::Split:
      return "answers split";
  }
  return "";
}

// The failures a fault may bring about; with none, or one the link takes in its stride, no
// failure is expected at all.
bool expectedFailure(Fault fault, ExitCode code) {
  switch (fault) {
    case Fault::Unplug:
      return code == ExitCode::PrinterGone || code == ExitCode::NotVerified;
    case Fault::StopsReading:
      return code == ExitCode::NoAnswer || code == ExitCode::NotVerified;
    default:
      return false;
  }
}

// A printer on the bench: its state lives on from one operation to the next, whatever faults
// the simulator that serves it had.
struct BenchPrinter {
  std::string name;
  SimOptions options;
};

std::vector<BenchPrinter> benchPrinters() {
  std::vector<BenchPrinter> printers;
  SimOptions z3m;
  z3m.family = PrinterFamily::Z3M;
  printers.push_back({"Z3M", z3m});
  for (const char* code : {"USEW", "USSB"}) {
    SimOptions q470;
    q470.family = PrinterFamily::Q470;
    q470.q470.identity.firmwareVersion = std::string("V1.00 ") + code;
    printers.push_back({std::string("Q470 ") + code, q470});
  }
  return printers;
}

std::string capabilityCodeOf(const BenchPrinter& printer) {
  const std::string& firmware = printer.options.q470.identity.firmwareVersion;
  return firmware.substr(firmware.find(' ') + 1);
}

SimFaults drawFaults(Fault fault, std::mt19937& random) {
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  SimFaults faults;
  switch (fault) {
    case Fault::None:
      break;
    case Fault::Unplug:
      faults.vanishAfter = static_cast<std::size_t>(between(1, 12));
      break;
    case Fault::Noise:
      // Any byte values, the protocols' own start and end bytes among them.
      faults.garbage.resize(static_cast<std::size_t>(between(1, 8)));
      for (std::uint8_t& byte : faults.garbage) byte = static_cast<std::uint8_t>(between(0, 255));
      break;
    case Fault::StopsReading:
      faults.stopReadingAfter = static_cast<std::size_t>(between(0, 400));
      break;
    case Fault::Delayed:
      faults.answerDelay = std::chrono::milliseconds{between(1, 10)};
      break;
    case Fault::Split:
      faults.splitSize = static_cast<std::size_t>(between(1, 16));
      faults.coalesce = between(0, 1) == 1;
      break;
  }
  return faults;
}

// What the printer holds, as `read` would put it in a document; made from its state, not read.
Json heldDocument(const SimulatedPrinter& printer) {
  if (printer.family() == PrinterFamily::Z3M) {
    return z3mDocumentJson({printer.z3m().identity, decodeMenuBlock(printer.z3m().menu)});
  }
  Q470Document document;
  document.printing = printer.q470().printSettings;
  document.network = printer.q470().network;
  const std::string& firmware = printer.q470().identity.firmwareVersion;
  document.networkGroups = networkGroupsOf(firmware.substr(firmware.find(' ') + 1));
  return q470DocumentJson(document);
}

struct Resources {
  long residentKb = 0;
  long descriptors = 0;
  long threads = 0;
};

long statusField(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

Resources resources() {
  Resources now;
  now.residentKb = statusField("VmRSS");
  now.threads = statusField("Threads");
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(fds)) now.descriptors += entry->d_name[0] != '.';
    closedir(fds);
    --now.descriptors;  // the directory's own
  }
  return now;
}

struct Tally {
  std::map<std::string, long> operations;
  std::map<std::string, long> failures;  // "fault: exit code", expected ones
  std::vector<std::string> unexpected;
  long writesVerified = 0;
  long settingsWrong = 0;
};

PrinterCommand commandFor(Operation operation, const SettingsToWrite& settings, bool ascii,
                          std::chrono::milliseconds timeout) {
  switch (operation) {
    case Operation::Identify:
      return infoCommand(timeout);
    case Operation::Read:
      return readCommand(timeout, {});
    case Operation::Write:
      return writeCommand(
          timeout, settings,
          {.force = true, .verify = true, .backup = false, .resetBound = kResetBound});
    case Operation::PrintPage:
      return ascii ? printAsciiCommand() : printSettingPageCommand();
  }
  return {};
}

int soak(long count, unsigned seed, std::chrono::milliseconds timeout) {
  std::mt19937 random(seed);
  std::vector<BenchPrinter> printers = benchPrinters();
  Tally tally;
  std::vector<std::pair<long, Resources>> samples{{0, resources()}};
  takeInterruptsBetweenRequests();
  for (long index = 0; index < count; ++index) {
    BenchPrinter& printer =
        printers[std::uniform_int_distribution<std::size_t>(0, printers.size() - 1)(random)];
    const Operation operation =
        kOperations[std::uniform_int_distribution<std::size_t>(0, kOperations.size() - 1)(random)];
    const Fault fault =
        kFaults[std::uniform_int_distribution<std::size_t>(0, kFaults.size() - 1)(random)];
    const bool z3m = printer.options.family == PrinterFamily::Z3M;
    const Json document =
        z3m ? randomZ3mDocument(random) : randomQ470Document(random, capabilityCodeOf(printer));
    const SettingsToWrite settings = settingsToWrite(document);
    SimOptions options = printer.options;
    options.faults = drawFaults(fault, random);

    auto pty = startSimulatedPrinterOnPty(options);
    const PrinterTarget target{pty->slavePath(), options.family, options.linkKind, true};
    const PrinterReport report = runOnPrinter(
        &target, {.settle = 0ms}, commandFor(operation, settings, index % 2 == 0, timeout));
    pty->stop();
    Json held;
    pty->printer().inspect([&](const SimulatedPrinter& sim) {
      printer.options.q470 = sim.q470();
      printer.options.z3m = sim.z3m();
      held = heldDocument(sim);
    });
    pty.reset();

    tally.operations[std::string("operation: ") + operationName(operation)]++;
    tally.operations["printer: " + printer.name]++;
    tally.operations[std::string("fault: ") + faultName(fault)]++;
    if (report.code != ExitCode::Ok) {
      const std::string kind =
          std::string(faultName(fault)) + ": exit " + std::to_string(static_cast<int>(report.code));
      if (expectedFailure(fault, report.code)) {
        tally.failures[kind]++;
      } else {
        tally.unexpected.push_back("operation " + std::to_string(index) + " (seed " +
                                   std::to_string(seed) + "), " + operationName(operation) +
                                   " on " + printer.name + ", " + kind + ": " + report.error);
      }
    } else if (operation == Operation::Write) {
      ++tally.writesVerified;
      const auto wrong = compareSettings(held, settings).differences;
      tally.settingsWrong += static_cast<long>(wrong.size());
      for (const SettingDifference& difference : wrong) {
        tally.unexpected.push_back("operation " + std::to_string(index) + " (seed " +
                                   std::to_string(seed) + "), verified write on " + printer.name +
                                   " left " + differenceText(difference));
      }
    }
    if ((index + 1) % kSampleEvery == 0 || index + 1 == count) {
      samples.emplace_back(index + 1, resources());
      std::fprintf(stderr, "%ld operations\n", index + 1);
    }
  }

  std::printf("z3mq-soak: %ld operations, seed %u\n\n| Operations by kind | Count |\n|---|---|\n",
              count, seed);
  for (const auto& [kind, n] : tally.operations) std::printf("| %s | %ld |\n", kind.c_str(), n);
  std::printf("\n| Expected failures | Count |\n|---|---|\n");
  for (const auto& [kind, n] : tally.failures) std::printf("| %s | %ld |\n", kind.c_str(), n);
  std::printf(
      "\n| Outcome | Count |\n|---|---|\n| unexpected failures | %zu |\n"
      "| writes verified | %ld |\n| settings lost or written wrong | %ld |\n",
      tally.unexpected.size(), tally.writesVerified, tally.settingsWrong);
  std::printf("\n| After | Resident memory | Descriptors | Threads |\n|---|---|---|---|\n");
  for (const auto& [after, sample] : samples) {
    std::printf("| %ld | %ld kB | %ld | %ld |\n", after, sample.residentKb, sample.descriptors,
                sample.threads);
  }
  for (const std::string& line : tally.unexpected) std::printf("unexpected: %s\n", line.c_str());

  bool flat = true;
  const Resources& first = samples.front().second;
  long warmKb = -1;
  for (const auto& [after, sample] : samples) {
    flat = flat && sample.descriptors == first.descriptors && sample.threads == first.threads;
    if (after >= std::min(kWarmUp, count) && warmKb < 0) warmKb = sample.residentKb;
    if (warmKb >= 0) flat = flat && sample.residentKb - warmKb <= kMemorySlackKb;
  }
  std::printf("\nresources %s\n", flat ? "flat" : "NOT flat");
  return tally.unexpected.empty() && tally.settingsWrong == 0 && flat ? 0 : 1;
}

}  // namespace
}  // namespace z3mq

int main(int argc, char** argv) {
  try {
    const long count = argc > 1 ? std::stol(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 27;
    const std::chrono::milliseconds timeout{argc > 3 ? std::stol(argv[3])
                                                     : z3mq::kDefaultTimeout.count()};
    return z3mq::soak(count, seed, timeout);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "z3mq-soak: %s\n", error.what());
    return 2;
  }
}
