#include "cli/new_printer_wait.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace z3mq {
namespace {

using Paths = std::vector<std::string>;

// Device events as a script: each step is a batch of events and the printers attached once it
// has come; the wait is interrupted when the script runs out.
class ScriptedWorld final : public DeviceEventWait {
 public:
  ScriptedWorld(Paths attachedAtStart, std::deque<Paths> afterEachEvent)
      : attached_(std::move(attachedAtStart)), steps_(std::move(afterEachEvent)) {}

  std::string_view notWatchingReason() const override { return ""; }

  std::optional<std::vector<DeviceEvent>> next() override {
    if (steps_.empty()) return std::nullopt;
    attached_ = steps_.front();
    steps_.pop_front();
    ++eventsServed;
    return std::vector<DeviceEvent>{{device_event::kArrival, std::nullopt}};
  }

  std::vector<PrinterTarget> attached() const {
    std::vector<PrinterTarget> targets;
    for (const std::string& path : attached_) targets.push_back({path, PrinterFamily::Q470});
    return targets;
  }

  int eventsServed = 0;

 private:
  Paths attached_;
  std::deque<Paths> steps_;
};

struct WaitCase {
  const char* name;
  Paths atStart;
  std::deque<Paths> steps;
  std::optional<std::string> arrived;
  int eventsServed;
};

class NextNewPrinter : public testing::TestWithParam<WaitCase> {};

TEST_P(NextNewPrinter, ReturnsThePrinterThatWasNotThereBefore) {
  const WaitCase& c = GetParam();
  ScriptedWorld world(c.atStart, c.steps);
  const std::optional<PrinterTarget> arrived =
      nextNewPrinter(world, [&] { return world.attached(); });
  EXPECT_EQ(arrived ? std::optional(arrived->path) : std::nullopt, c.arrived);
  EXPECT_EQ(world.eventsServed, c.eventsServed);
}

INSTANTIATE_TEST_SUITE_P(
    Events, NextNewPrinter,
    testing::Values(
        WaitCase{"ANewcomerBesideOnesAlreadyThere", {"COM3"}, {{"COM3", "COM7"}}, "COM7", 1},
        // A disk or a mouse announces itself too: the wait goes on.
        WaitCase{"OtherDevicesFirst", {"COM3"}, {{"COM3"}, {"COM3"}, {"COM3", "COM4"}}, "COM4", 3},
        // The bench swaps printers on one port: the same path after a removal is a new printer.
        WaitCase{"ThePrinterSwappedOnThePortItLeft", {"COM3"}, {{}, {"COM3"}}, "COM3", 2},
        WaitCase{"InterruptedBeforeAnyCame", {"COM3"}, {{"COM3"}}, std::nullopt, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace z3mq
