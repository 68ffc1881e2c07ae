// z3mq-loopback-idle: the idle cost of a connected window in demo mode. A simulated Q470 printer
// behind the loopback link answers one request and then says nothing; the program counts how
// often the link's receive worker wakes over a few seconds. Runs on Linux and, as
// z3mq-loopback-idle.exe, under Wine. Exits with 1 when the worker woke at all, 2 when the
// measurement could not run.
// Usage: z3mq-loopback-idle [seconds]

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/program_options.h"
#include "framed/codec/frame.h"
#include "link/message.h"
#include "link/printer_models.h"
#include "sim/demo_printer.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;

class CountingSink : public MessageSink {
 public:
  void onMessage(const Message&) override {
    std::lock_guard lock(mutex_);
    ++messages_;
    changed_.notify_all();
  }
  bool waitForOne() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return messages_ > 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int messages_ = 0;
};

int measure(int seconds) {
  const PrinterModel& model = *simulatedPrinterModel("q470");
  const auto link = attachLoopbackPrinter(model);
  CountingSink sink;
  link->setMessageSink(&sink);
  if (link->open() != 1 || !link->write(buildFrame(model.linkKind, FramedCode::ReadModelName)) ||
      !sink.waitForOne()) {
    std::fprintf(stderr, "z3mq-loopback-idle: the simulated printer did not answer\n");
    return 2;
  }
  // Lets the worker go back to its wait after the answer.
  std::this_thread::sleep_for(100ms);
  const auto before = link->workerWakeUps();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const auto wakeUps = link->workerWakeUps() - before;
  link->close();
  std::printf(
      "loopback receive worker, Q470 connected and silent, over %d s: %llu wake-ups"
      " (%.2f per second)\n",
      seconds, static_cast<unsigned long long>(wakeUps), static_cast<double>(wakeUps) / seconds);
  return wakeUps == 0 ? 0 : 1;
}

}  // namespace
}  // namespace z3mq

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  return z3mq::measure(seconds > 0 ? seconds : 5);
}
