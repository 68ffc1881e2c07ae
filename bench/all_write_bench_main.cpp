// z3mq-all-write-bench: how long `z3mq --all write` takes over 1, 4 and 8 simulated printers
// behind fake USB devices (umockdev), each written and verified, with the client's own waits (the
// settle after opening, the answer time-out) and a Z3M printer that stays silent for a while
// after its reset, as real ones do; beside it the same printers written one after another, one
// `z3mq --device NODE write` each, as --all did them before. Prints a table and exits with 1
// when 8 printers take more than 1.3 times as long as one, 2 when the benchmark could not run.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <umockdev.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/linux/umockdev_devices.h"
#include "sim/simulated_pty.h"

extern char** environ;

namespace z3mq {
namespace {

using namespace z3mq::testing;
using Seconds = std::chrono::duration<double>;

constexpr double kRatioTarget = 1.3;
constexpr int kCounts[] = {1, 4, 8};

struct Failure {
  std::string what;
};

// Runs the client with these arguments, its output thrown away; its exit status.
int runClient(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), Z3MQ_CLIENT_PATH);
  std::vector<char*> argv;
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw Failure{"cannot run " Z3MQ_CLIENT_PATH};
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Printer i: a Z3M printer first, then Q470 and Z3M in turn, so that the slowest family is in
// every run.
SimOptions printerOptions(int index) {
  SimOptions options;
  options.family = index % 2 == 0 ? PrinterFamily::Z3M : PrinterFamily::Q470;
  options.q470.identity.firmwareVersion = "V1.00 USEW";
  options.q470.identity.serialNumber = options.z3m.identity.serialNumber =
      "BENCH" + std::to_string(index);
  // One request after the reset goes unanswered: the client waits its time-out, opens the
  // printer again and asks again.
  options.faults.silentAfterReset = 1;
  return options;
}

// A document of each family, read from a printer set up by hand.
std::vector<std::string> documents(const std::filesystem::path& folder) {
  std::vector<std::string> paths;
  for (const PrinterFamily family : {PrinterFamily::Q470, PrinterFamily::Z3M}) {
    SimOptions options;
    options.family = family;
    options.q470.identity.firmwareVersion = "V1.00 USEW";
    options.q470.printSettings.printDensity = 2;
    options.q470.network.wifi.ssid = "Shop-Till";
    options.z3m.menu = {0x3C, 0x38, 0x13, 0x4A, 0x55, 0x25, 0x29, 0x03, 0x81};
    const auto printer = startSimulatedPrinterOnPty(options);
    const bool q470 = family == PrinterFamily::Q470;
    const std::string path = (folder / (q470 ? "q470.json" : "z3m.json")).string();
    if (runClient({"--device", printer->slavePath(), "--family", q470 ? "q470" : "z3m", "--settle",
                   "0", "read", "-o", path}) != 0) {
      throw Failure{"cannot read the documents from the simulated printers"};
    }
    paths.push_back(path);
  }
  return paths;
}

// `count` printers behind fake USB devices, served while it lives.
class FakePrinters {
 public:
  explicit FakePrinters(int count) : testbed_(umockdev_testbed_new()) {
    if (testbed_ == nullptr) throw Failure{"umockdev cannot create a testbed here"};
    for (int i = 0; i < count; ++i) {
      const SimOptions options = printerOptions(i);
      const bool q470 = options.family == PrinterFamily::Q470;
      const std::string description =
          usbDeviceDescription("1-" + std::to_string(i + 1),
                               q470 ? presentIds(0x28E9, 0x018A) : presentIds(0x045B, 0x5310),
                               "tty/ttyACM" + std::to_string(i));
      if (!umockdev_testbed_add_from_string(testbed_, description.c_str(), nullptr)) {
        throw Failure{"the testbed refused a device"};
      }
      const int master =
          umockdev_testbed_get_dev_fd(testbed_, ("/dev/ttyACM" + std::to_string(i)).c_str());
      termios raw{};
      ::tcgetattr(master, &raw);
      ::cfmakeraw(&raw);
      ::tcsetattr(master, TCSANOW, &raw);
      // A slave end held open, so that the printer is not hung up between the client's opens.
      keepAlive_.push_back(::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC));
      printers_.push_back(std::make_unique<PtyPrinter>(SimulatedPrinter(options), ::dup(master)));
    }
  }
  ~FakePrinters() {
    printers_.clear();
    for (const int fd : keepAlive_) ::close(fd);
    g_object_unref(testbed_);
  }
  FakePrinters(const FakePrinters&) = delete;
  FakePrinters& operator=(const FakePrinters&) = delete;

 private:
  UMockdevTestbed* testbed_;
  std::vector<int> keepAlive_;
  std::vector<std::unique_ptr<PtyPrinter>> printers_;
};

// The client's write over `count` printers; `atOnce` with --all, otherwise one after another.
double timedWrite(int count, bool atOnce, const std::vector<std::string>& documents) {
  FakePrinters printers(count);
  const std::vector<std::string> write = {"write", documents[0], documents[1]};
  std::vector<std::vector<std::string>> runs;
  if (atOnce) runs.push_back({"--all", "--quiet"});
  for (int i = 0; !atOnce && i < count; ++i)
    runs.push_back({"--device", "/dev/ttyACM" + std::to_string(i)});
  const auto start = std::chrono::steady_clock::now();
  for (std::vector<std::string>& run : runs) {
    run.insert(run.end(), write.begin(), write.end());
    if (const int status = runClient(run); status != 0) {
      throw Failure{"z3mq " + run.front() + " write over " + std::to_string(count) +
                    " printers exited with " + std::to_string(status)};
    }
  }
  return Seconds(std::chrono::steady_clock::now() - start).count();
}

int run() {
  char name[] = "/tmp/z3mq-all-bench-XXXXXX";
  const std::filesystem::path folder = ::mkdtemp(name);
  ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);  // the backups of the writes
  try {
    const std::vector<std::string> paths = documents(folder);
    std::printf("z3mq write, printers of both families, verified (Z3M reset included)\n");
    std::printf("| Printers | One after another | --all at once | At once, ratio to 1 |\n");
    std::printf("|---|---|---|---|\n");
    double one = 0;
    double ratio = 0;
    for (const int count : kCounts) {
      const double sequential = timedWrite(count, false, paths);
      const double atOnce = timedWrite(count, true, paths);
      if (count == 1) one = atOnce;
      ratio = atOnce / one;
      std::printf("| %d | %.2f s | %.2f s | %.2f |\n", count, sequential, atOnce, ratio);
      std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    std::printf("8 printers / 1 printer: %.2f (target <= %.1f)\n", ratio, kRatioTarget);
    return ratio <= kRatioTarget ? 0 : 1;
  } catch (const Failure& failure) {
    std::filesystem::remove_all(folder);
    std::fprintf(stderr, "z3mq-all-write-bench: %s\n", failure.what.c_str());
    return 2;
  }
}

}  // namespace
}  // namespace z3mq

int main(int argc, char** argv) {
  if (!z3mq::testing::umockdevPreloaded()) {
    z3mq::testing::reexecUnderUmockdevWrapper(argc, argv, "");
    std::fprintf(stderr,
                 "z3mq-all-write-bench: needs umockdev-wrapper (Debian package umockdev)\n");
    return 2;
  }
  return z3mq::run();
}
