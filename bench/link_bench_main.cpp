// z3mq-link-bench: how the Linux link behaves against a simulated Q470 printer on a
// pseudo-terminal. Prints a table and exits with 1 when a target is missed, 2 when the
// benchmark could not run.

#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/linux/linux_link.h"
#include "link/linux/unique_fd.h"
#include "read_chain_driver.h"
#include "sim/simulated_pty.h"
#include "thread_activity.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using Millis = std::chrono::duration<double, std::milli>;

// The span over which the receive worker's context switches are counted; the per-second figure
// divides by it.
constexpr auto kIdleWindow = 5s;
// Lets the worker go from its start to its first wait, which is not idle time.
constexpr auto kIdleSettle = 100ms;
// Runs taken from i = -20 to -1: they are checked like the rest but their times are dropped.
constexpr int kWarmUpRuns = 20;
constexpr int kRoundTrips = 200;
constexpr int kRoundTripsPerChain = 4;
// 200 / 4 = 50, which is how many chains are recorded after the warm-up.
constexpr int kChains = kRoundTrips / kRoundTripsPerChain;
constexpr int kChainRequests = 11;  // identity 4, printing settings 4, USEW network 3
// Each wait for an answer gives up after this long, and the run fails.
constexpr auto kRunBound = 2s;

constexpr int kNoiseCutRuns = 20;

// Zero: a single switch in the idle window misses the target.
constexpr double kIdleWakeUpsTarget = 0.0;
// The chain's median may take at most 1.5 times eleven round-trip medians.
constexpr double kChainRatioTarget = 1.5;
// The answer is held until the worker's silence passes, so delivery cannot beat that silence; 5 ms
// is the slack on top of it.
const double kNoiseCutTargetMs = Millis(ReceiveWorker::kSilence).count() + 5.0;

// Thrown for any run that cannot go on; main prints it and exits with 2.
struct Failure {
  std::string what;
};

struct Figures {
  long long idleSwitches;
  double idleWakeUpsPerSecond;
  double roundTripMs;
  double chainMs;
  double chainRatio;
  double noiseCutMs;
};

// Takes the times by value, so the caller's order is untouched; for an even count it picks the
// upper middle, e.g. element 100 of 200.
double median(std::vector<double> times) {
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::ranges::nth_element(times, middle);
  return *middle;
}

// Tells when a message has reached the sink.
class ArrivalSink : public MessageSink {
 public:
  // Only the time of the latest message is kept; a second one before wait() overwrites the first.
  void onMessage(const Message&) override {
    std::lock_guard lock(mutex_);
    arrived_ = std::chrono::steady_clock::now();
    changed_.notify_all();
  }
  // Clears the stamp it returns, so each call waits for a new message; returns nothing after
  // kRunBound.
  std::optional<std::chrono::steady_clock::time_point> wait() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kRunBound, [&] { return arrived_.has_value(); })) return {};
    return std::exchange(arrived_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::chrono::steady_clock::time_point> arrived_;
};

// Noise ending in a legacy start, then a whole answer in the same write: 1B 1B read as the
// packet's length would hold the answer back for good; the framer lets it go at the silence.
double noiseCutDelivery() {
  int master = -1;
  int slave = -1;
  char name[128];
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) throw Failure{"no pty"};
  ::close(slave);
  // The master end stands for the printer; the link opens the pty by its name.
  const UniqueFd printer(master);
  LinuxLink link;
  ArrivalSink sink;
  link.setMessageSink(&sink);
  if (link.openPath(name, PrinterFamily::Q470, LinkKind::SerialEmulate) != 1) {
    throw Failure{std::string("the link did not open ") + name};
  }
  const std::vector<std::uint8_t> cut{0xEE, 0x01, 0x02, 0x1B, 0x1B, 0x45, 0x02, 0x02, 0x01,
                                      0x03, 0x02, 0x00, 0x00, 0x00, 0xAB, 0xCD, 0x51, 0x52};
  std::vector<double> times;
  // Each write waits for its delivery before the next, so the runs never overlap in the framer.
  for (int i = 0; i < kNoiseCutRuns; ++i) {
    const auto sent = std::chrono::steady_clock::now();
    if (::write(printer.get(), cut.data(), cut.size()) != static_cast<ssize_t>(cut.size())) {
      throw Failure{"cannot write to the pty"};
    }
    const auto arrived = sink.wait();
    if (!arrived) throw Failure{"noise-cut answer: not delivered within the bound"};
    // Measured from the write, so it includes the framer's wait for silence.
    times.push_back(Millis(*arrived - sent).count());
  }
  link.close();
  return median(times);
}

// The thread that appears while the link opens is taken as the receive worker; none or several
// stop the run.
pid_t onlyNewThread(const std::set<pid_t>& before, const std::set<pid_t>& after) {
  std::vector<pid_t> added;
  std::ranges::set_difference(after, before, std::back_inserter(added));
  if (added.size() != 1) {
    throw Failure{"expected one new thread when the link opened, found " +
                  std::to_string(added.size())};
  }
  return added.front();
}

long long switchesOf(pid_t tid) {
  const std::optional<long long> switches = contextSwitches(tid);
  if (!switches) throw Failure{"the receive worker's context switches cannot be read"};
  return *switches;
}

// Sleeps first so that the switches of the worker's start-up fall outside the counted window.
long long idleSwitches(pid_t worker) {
  std::this_thread::sleep_for(kIdleSettle);
  const long long before = switchesOf(worker);
  std::this_thread::sleep_for(kIdleWindow);
  return switchesOf(worker) - before;
}

// Keeps the time of a run that is not a warm-up.
void record(std::vector<double>& times, bool warmUp, const char* what, int expectedRequests,
            const std::optional<ReadChainDriver::Run>& run) {
  if (!run) throw Failure{std::string(what) + ": no answer within the bound"};
  if (run->requests != expectedRequests) {
    throw Failure{std::string(what) + ": " + std::to_string(run->requests) +
                  " requests instead of " + std::to_string(expectedRequests)};
  }
  // Warm-up runs still have to answer with the expected number of requests.
  if (!warmUp) times.push_back(Millis(run->elapsed).count());
}

Figures measure() {
  SimOptions options;
  options.family = PrinterFamily::Q470;
  options.q470.identity.firmwareVersion = "V1.00 USEW";  // Ethernet and Wi-Fi: 3 network reads
  const std::unique_ptr<SimulatedPty> printer = startSimulatedPrinterOnPty(options);
  // Link messages go to stderr so that the table on stdout stays whole.
  LinuxLink link([](std::string_view text) {
    std::fprintf(stderr, "link: %.*s\n", static_cast<int>(text.size()), text.data());
  });
  ReadChainDriver driver(link);
  // The driver is the sink, so answers reach it and end its waits.
  link.setMessageSink(&driver);

  // Snapshot of the thread ids before opening, compared afterwards by onlyNewThread.
  const std::set<pid_t> before = threadIds();
  if (link.openPath(printer->slavePath(), PrinterFamily::Q470, LinkKind::SerialEmulate) != 1) {
    throw Failure{"the link did not open " + printer->slavePath()};
  }
  Figures figures{};
  figures.idleSwitches = idleSwitches(onlyNewThread(before, threadIds()));
  // For example 3 switches over 5 s give 0.6 per second, which misses the zero target.
  figures.idleWakeUpsPerSecond =
      static_cast<double>(figures.idleSwitches) / std::chrono::seconds(kIdleWindow).count();
  // Chains go between the round trips, so that both see the same load on a busy machine.
  std::vector<double> roundTrips;
  std::vector<double> chains;
  for (int i = -kWarmUpRuns; i < kRoundTrips; ++i) {
    record(roundTrips, i < 0, "round trip", 1, driver.roundTrip(kRunBound));
    // True at i = -17, -13, -9, -5, -1 (warm-up), then at 3, 7, …, 199: 50 recorded chains.
    if ((i + 1) % kRoundTripsPerChain == 0) {
      record(chains, i < 0, "read chain", kChainRequests, driver.readChain(kRunBound));
    }
  }
  figures.roundTripMs = median(roundTrips);
  figures.chainMs = median(chains);
  // For example a 10 ms chain against 0.8 ms round trips gives 10 / 8.8 = 1.14.
  figures.chainRatio = figures.chainMs / (kChainRequests * figures.roundTripMs);
  // Closed first because the noise-cut measure opens a link of its own on a fresh pty.
  link.close();
  figures.noiseCutMs = noiseCutDelivery();
  return figures;
}

// Text beyond 127 characters is cut off by snprintf.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

void row(const std::string& measure, const std::string& value, const std::string& target = {},
         const std::string& result = {}) {
  std::string line =
      format("%-46s %-24s %-8s %s", measure.c_str(), value.c_str(), target.c_str(), result.c_str());
  // Trims the padding left at the end when the target and result columns are empty.
  line.erase(line.find_last_not_of(' ') + 1);
  std::puts(line.c_str());
}

std::string verdict(bool met) {
  return met ? "met" : "MISSED";
}

// Prints the table; returns whether every target is met.
bool report(const Figures& f) {
  const bool idleMet = f.idleWakeUpsPerSecond <= kIdleWakeUpsTarget;
  const bool chainMet = f.chainRatio <= kChainRatioTarget;
  const bool noiseCutMet = f.noiseCutMs <= kNoiseCutTargetMs;
  std::printf("z3mq link benchmarks: LinuxLink on a simulated Q470 printer (pseudo-terminal)\n\n");
  row("Measure", "Value", "Target", "Result");
  row(std::string(46, '-'), std::string(24, '-'), std::string(8, '-'), std::string(6, '-'));
  row(format("Receive worker wake-ups, silent printer, %lld s",
             static_cast<long long>(std::chrono::seconds(kIdleWindow).count())),
      format("%.1f/s (%lld switches)", f.idleWakeUpsPerSecond, f.idleSwitches),
      format("%.0f/s", kIdleWakeUpsTarget), verdict(idleMet));
  row(format("Round trip ReadModelName, median of %d", kRoundTrips),
      format("%.3f ms", f.roundTripMs));
  row(format("Read chain, %d requests, median of %d", kChainRequests, kChains),
      format("%.3f ms", f.chainMs));
  row(format("Chain / (%d x round trip)", kChainRequests), format("%.2f", f.chainRatio),
      format("<= %.1f", kChainRatioTarget), verdict(chainMet));
  row(format("Noise-cut answer, last byte to sink, median of %d", kNoiseCutRuns),
      format("%.1f ms", f.noiseCutMs), format("<= %.0f ms", kNoiseCutTargetMs),
      verdict(noiseCutMet));
  // Round trip and chain times have no target of their own; only the ratio is judged.
  return idleMet && chainMet && noiseCutMet;
}

}  // namespace
}  // namespace z3mq

// Exits with 0 when all targets are met, 1 when one is missed, 2 on any failure or exception.
int main() {
  try {
    return z3mq::report(z3mq::measure()) ? 0 : 1;
  } catch (const z3mq::Failure& failure) {
    std::fprintf(stderr, "z3mq-link-bench: %s\n", failure.what.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "z3mq-link-bench: %s\n", error.what());
  }
  return 2;
}
