// z3mq-soak: thousands of the client's and the window's operations on simulated printers of both
// families, with faults drawn at random, watching for failures nobody expects, settings lost or
// written wrong, and memory, descriptors or threads that grow. Seeded: the same seed runs the same
// operations. Usage: z3mq-soak [OPERATIONS [SEED [TIMEOUT_MS]]]; exit 0 when all is well, 1 when
// not, 2 when it cannot run. TIMEOUT_MS bounds the wait for answers after a fault that may
// silence the printer; elsewhere an answer later than it is counted, and only one that never
// comes fails.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "cli/printer_commands.h"
#include "cli/printer_runner.h"
#include "cli/settings_commands.h"
#include "framed/codec/network_capability.h"
#include "held_document.h"
#include "link/interruption.h"
#include "random_documents.h"
#include "settings/settings_comparison.h"
#include "settings/z3m_document.h"
#include "sim/simulated_pty.h"
#include "window_operations.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;

// Short waits keep a run to minutes where a fault makes the printer fall silent; a delayed
// answer still comes well within the time-out.
constexpr std::chrono::milliseconds kDefaultTimeout{500};
// Where no fault silences the printer, every answer must come, however busy the machine: an
// answer later than the time-out is counted as late, and only one that never comes fails.
constexpr std::chrono::milliseconds kPatience{10'000};
constexpr std::chrono::milliseconds kResetBound{300};
constexpr std::size_t kSampleEvery = 1000;
constexpr long kWarmUp = 1000;  // operations before memory must stay flat
constexpr long kMemorySlackKb = 2 * 1024;

// The client's commands, and the window's own code path doing the same on the headless window.
enum class Operation {
  Identify,
  Read,
  Write,
  PrintPage,
  WindowSearch,
  WindowRead,
  WindowWrite,
  WindowPrintPage
};
constexpr std::array kOperations{Operation::Identify,     Operation::Read,
                                 Operation::Write,        Operation::PrintPage,
                                 Operation::WindowSearch, Operation::WindowRead,
                                 Operation::WindowWrite,  Operation::WindowPrintPage};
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
    case Operation::WindowSearch:
      return "window: search";
    case Operation::WindowRead:
      return "window: read";
    case Operation::WindowWrite:
      return "window: WRITE";
    case Operation::WindowPrintPage:
      return "window: print setting page";
  }
  return "";
}

std::optional<WindowOperation> windowOperationOf(Operation operation) {
  switch (operation) {
    case Operation::WindowSearch:
      return WindowOperation::Search;
    case Operation::WindowRead:
      return WindowOperation::Read;
    case Operation::WindowWrite:
      return WindowOperation::Write;
    case Operation::WindowPrintPage:
      return WindowOperation::PrintPage;
    default:
      return std::nullopt;
  }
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

// A printer that stops reading leaves what was written in its port's buffer: the window awaits
// no acknowledgement of a write, so it cannot tell, and the settings stay as they were.
constexpr const char* kNotTakenUnseen = "settings not taken, the window cannot tell";

// The failures a fault may bring about, as the client's exit code or the window's showing says
// them; with no fault, or one the link takes in its stride, no failure is expected at all.
bool expectedFailure(Fault fault, const std::string& failure) {
  const auto exit = [](ExitCode code) { return "exit " + std::to_string(static_cast<int>(code)); };
  switch (fault) {
    // Gone, or silent: the answers stop before the hang-up shows when the machine is busy.
    case Fault::Unplug:
      return failure == exit(ExitCode::PrinterGone) || failure == exit(ExitCode::NotVerified) ||
             failure == exit(ExitCode::NoAnswer) || failure == "printer gone" ||
             failure == "write failed" || failure == "no answer";
    case Fault::StopsReading:
      return failure == exit(ExitCode::NoAnswer) || failure == exit(ExitCode::NotVerified) ||
             failure == "write failed" || failure == "no answer" || failure == kNotTakenUnseen;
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

// The requests the simulator took, in order, so that a failure shows which side lost what.
std::string requestsSeen(const SimulatedPrinter& printer) {
  std::string seen;
  for (const SimEvent& event : printer.events()) {
    if (event.kind != SimEventKind::Request) continue;
    seen += (seen.empty() ? "" : ", ") + event.text;
  }
  return seen.empty() ? "no request" : seen;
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
  // Operations without a silencing fault that took longer than the time-out, and the slowest.
  std::vector<std::string> late;
  std::chrono::milliseconds slowest{0};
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
    default:
      return {};  // the window's operations run no command
  }
}

// Faults after which the printer may say nothing more, so that waiting longer tells nothing.
bool maySilence(Fault fault) {
  return fault == Fault::Unplug || fault == Fault::StopsReading;
}

// One operation's end: a failure ("exit N" of the client, or what the window showed), the
// settings the printer holds otherwise than the document or pages, a write verified.
struct OperationResult {
  std::string failure;
  std::string error;
  std::vector<std::string> wrong;
  bool writeVerified = false;
};

OperationResult clientResult(const PrinterReport& report, bool write) {
  OperationResult result;
  if (report.code == ExitCode::Ok) {
    result.writeVerified = write;
  } else {
    result.failure = "exit " + std::to_string(static_cast<int>(report.code));
    result.error = report.error;
  }
  return result;
}

OperationResult windowResult(WindowOutcome outcome, Fault fault) {
  OperationResult result{.failure = outcome.failure,
                         .error = "as the window's log and message boxes show",
                         .wrong = std::move(outcome.wrong),
                         .writeVerified = outcome.writeVerified};
  if (fault == Fault::StopsReading && result.failure.empty() && !result.wrong.empty()) {
    result.failure = kNotTakenUnseen;
    result.wrong.clear();
  }
  return result;
}

const PrinterModel& modelOf(const SimOptions& options) {
  for (const PrinterModel& model : kKnownPrinters) {
    if (model.family == options.family && model.linkKind == options.linkKind) return model;
  }
  throw std::logic_error("no known printer of the bench printer's family and link");
}

// A folder of its own for the window's settings files, removed with everything in it.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "z3mq-soak-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

int soak(long count, unsigned seed, std::chrono::milliseconds timeout) {
  const ScratchFolder folder;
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

    const std::chrono::milliseconds wait = maySilence(fault) ? timeout : kPatience;
    auto pty = startSimulatedPrinterOnPty(options);
    const auto started = std::chrono::steady_clock::now();
    OperationResult result;
    if (const auto inWindow = windowOperationOf(operation)) {
      result = windowResult(runWindowOperation(*inWindow, pty->slavePath(), modelOf(options),
                                               pty->printer(), document, wait, folder.path),
                            fault);
    } else {
      const PrinterTarget target{pty->slavePath(), options.family, options.linkKind, true};
      const PrinterReport report = runOnPrinter(
          &target, {.settle = 0ms}, commandFor(operation, settings, index % 2 == 0, wait));
      result = clientResult(report, operation == Operation::Write);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (!maySilence(fault) && took > timeout) {
      tally.slowest = std::max(tally.slowest, took);
      tally.late.push_back("operation " + std::to_string(index) + ", " + operationName(operation) +
                           " on " + printer.name + ", fault " + faultName(fault) + ": " +
                           std::to_string(took.count()) + " ms");
    }
    pty->stop();
    Json held;
    std::string seen;
    pty->printer().inspect([&](const SimulatedPrinter& sim) {
      printer.options.q470 = sim.q470();
      printer.options.z3m = sim.z3m();
      held = heldDocument(sim);
      seen = requestsSeen(sim);
    });
    pty.reset();
    // The client verified its write against the printer it talked to; the oracle looks again.
    if (result.failure.empty() && operation == Operation::Write) {
      for (const SettingDifference& difference : compareSettings(held, settings).differences) {
        result.wrong.push_back(differenceText(difference));
      }
    }

    tally.operations[std::string("operation: ") + operationName(operation)]++;
    tally.operations["printer: " + printer.name]++;
    tally.operations[std::string("fault: ") + faultName(fault)]++;
    const std::string where = "operation " + std::to_string(index) + " (seed " +
                              std::to_string(seed) + "), " + operationName(operation) + " on " +
                              printer.name + ", fault " + faultName(fault);
    if (!result.failure.empty()) {
      const std::string kind = std::string(faultName(fault)) + ": " + result.failure;
      if (expectedFailure(fault, result.failure)) {
        tally.failures[kind]++;
      } else {
        tally.unexpected.push_back(where + ": " + result.failure + " (" + result.error +
                                   "); the printer saw " + seen);
      }
    }
    tally.writesVerified += result.writeVerified ? 1 : 0;
    tally.settingsWrong += static_cast<long>(result.wrong.size());
    for (const std::string& wrong : result.wrong) {
      tally.unexpected.push_back(where + ": the printer's value → the one wanted, " + wrong);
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
      "| writes verified | %ld |\n| settings lost or written wrong | %ld |\n"
      "| operations without a silencing fault that took longer than %lld ms | %zu |\n"
      "| slowest of them | %lld ms |\n",
      tally.unexpected.size(), tally.writesVerified, tally.settingsWrong,
      static_cast<long long>(timeout.count()), tally.late.size(),
      static_cast<long long>(tally.slowest.count()));
  std::printf("\n| After | Resident memory | Descriptors | Threads |\n|---|---|---|---|\n");
  for (const auto& [after, sample] : samples) {
    std::printf("| %ld | %ld kB | %ld | %ld |\n", after, sample.residentKb, sample.descriptors,
                sample.threads);
  }
  for (const std::string& line : tally.late) std::printf("late: %s\n", line.c_str());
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
