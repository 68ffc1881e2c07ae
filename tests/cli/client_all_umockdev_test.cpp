// --all handles every printer at once: each as if it were alone, its progress shown as it goes,
// each report printed as soon as it is known.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "cli/served_printer.h"
#include "cli/terminal_screen.h"
#include "cli/umockdev_client_fixture.h"
#include "settings/json_fields.h"
#include "sim/pty_printer.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

constexpr PrinterFamily kQ470 = PrinterFamily::Q470;
constexpr PrinterFamily kZ3m = PrinterFamily::Z3M;

// The lines of standard error about one device, in order.
std::vector<std::string> progressOf(const std::string& err, const std::string& device) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(device + " ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

class EveryPrinterAtOnce : public UmockdevClientTest {
 protected:
  explicit EveryPrinterAtOnce(std::vector<PrinterFamily> families)
      : UmockdevClientTest(std::move(families)) {}
};

class FiveMixedPrinters : public EveryPrinterAtOnce {
 protected:
  FiveMixedPrinters() : EveryPrinterAtOnce({kQ470, kQ470, kZ3m, kZ3m, kQ470}) {}
};

// Two good printers, one of each family, among three faulty ones: one that acknowledges a write
// but keeps its value, one that goes away after its first answer, one that stops reading after
// the first request. The good ones get byte for byte what a run on each alone sends them.
TEST_F(FiveMixedPrinters, WritesTheGoodOnesAsAloneAndReportsEachFaultyOneWithItsOwnError) {
  const std::string q470 = handSetDocument(kQ470);
  const std::string z3m = handSetDocument(kZ3m);
  const std::vector<std::string> write = {"--settle", "0", "--timeout", "2000", "write", q470, z3m};
  const std::vector<std::size_t> good = {0, 2};
  const auto options = [](std::size_t index) {
    return printerOptions(index == 2 ? kZ3m : kQ470, "SN" + std::to_string(index));
  };

  std::vector<std::vector<std::uint8_t>> alone;
  for (const std::size_t index : good) {
    ServedPrinter printer(options(index), printerEnd(ttyAcm(index)));
    const ClientResult result = runClient(plus({"--device", ttyAcm(index)}, write));
    ASSERT_EQ(result.status, 0) << result.err;
    alone.push_back(printer.received());
  }

  std::vector<std::unique_ptr<ServedPrinter>> served;
  for (const std::size_t index : good) {
    served.push_back(std::make_unique<ServedPrinter>(options(index), printerEnd(ttyAcm(index))));
  }
  SimOptions keepsDensity = options(1);
  keepsDensity.faults.ignoredWrites = {FramedCode::WritePrintDensity};
  ServedPrinter notKeeping(keepsDensity, printerEnd(ttyAcm(1)));
  SimOptions vanishing = printerOptions(kZ3m, "SN3");
  vanishing.faults.vanishAfter = 1;
  ServedPrinter gone(vanishing, printerEnd(ttyAcm(3)));
  SimOptions deaf = options(4);
  deaf.faults.stopReadingAfter = 13;  // the first request, ReadModelName
  PtyPrinter stopsReading(SimulatedPrinter(deaf), ::dup(printerEnd(ttyAcm(4))));

  const ClientResult all = runClient(plus({"--all", "--json"}, write));
  EXPECT_EQ(all.status, 6) << "the first failure by device path is ttyACM1's\n" << all.err;
  const Json reports = Json::parse(all.out);
  ASSERT_EQ(reports.size(), 5u) << all.out;
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(reports[i]["device"], ttyAcm(i));
  for (const std::size_t index : good) {
    EXPECT_EQ(reports[index]["exitCode"], 0) << reports[index];
    EXPECT_EQ(reports[index]["result"]["changed"], true);
    EXPECT_EQ(reports[index]["result"]["verified"], true);
  }
  EXPECT_EQ(reports[1]["exitCode"], 6);
  EXPECT_NE(reports[1]["error"].get<std::string>().find("Print density"), std::string::npos);
  EXPECT_EQ(reports[3]["exitCode"], 1) << reports[3];
  EXPECT_EQ(reports[4]["exitCode"], 1) << reports[4];
  EXPECT_EQ(served[0]->received(), alone[0]);
  EXPECT_EQ(served[1]->received(), alone[1]);

  // Progress on standard error, a line per step, as each printer went.
  const std::size_t changes = reports[0]["result"]["changes"].size();
  EXPECT_EQ(progressOf(all.err, ttyAcm(0)),
            (std::vector<std::string>{
                "/dev/ttyACM0 Q470: opening", "/dev/ttyACM0 Q470: reading",
                "/dev/ttyACM0 Q470 SN SN0: writing " + std::to_string(changes) + " changes",
                "/dev/ttyACM0 Q470 SN SN0: verifying", "/dev/ttyACM0 Q470 SN SN0: done"}))
      << all.err;
  EXPECT_EQ(progressOf(all.err, ttyAcm(3)),
            (std::vector<std::string>{"/dev/ttyACM3 Z3M: opening", "/dev/ttyACM3 Z3M: reading",
                                      "/dev/ttyACM3 Z3M: failed (exit code 1)"}))
      << all.err;
  EXPECT_EQ(progressOf(all.err, ttyAcm(1)).back(),
            "/dev/ttyACM1 Q470 SN SN1: failed (exit code 6)");
}

class TwoPrinters : public EveryPrinterAtOnce {
 protected:
  TwoPrinters() : EveryPrinterAtOnce({kQ470, kZ3m}) {}
};

// Interrupted while the first printer (by path) still waits for its answer: the second, done
// meanwhile, is reported whole, the first as interrupted where it stopped, and the list is closed.
TEST_F(TwoPrinters, AnInterruptKeepsTheReportOfEveryPrinterThatWasDone) {
  SimOptions slow = printerOptions(kQ470, "SN0");
  slow.faults.muteAll = true;
  ServedPrinter silent(slow, printerEnd(ttyAcm(0)));
  ServedPrinter quick(printerOptions(kZ3m, "SN1"), printerEnd(ttyAcm(1)));

  ClientProcess client({"--all", "--json", "--settle", "0", "--timeout", "60000", "info"});
  ASSERT_TRUE(client.waitForError("/dev/ttyACM1 Z3M-P SN SN1: done"));
  EXPECT_EQ(client.output(), "[");
  client.terminate();
  const ClientResult result = client.finish();

  EXPECT_EQ(result.status, 130) << result.err;
  const Json reports = Json::parse(result.out);
  ASSERT_EQ(reports.size(), 2u) << result.out;
  EXPECT_EQ(
      reports[0],
      (Json{{"device", ttyAcm(0)},
            {"exitCode", 130},
            {"error", "interrupted while waiting for the answer to the ReadModelName (0103)"}}));
  EXPECT_EQ(reports[1]["exitCode"], 0);
  EXPECT_EQ(reports[1]["result"]["serialNumber"], "SN1");
}

// Each report goes out as soon as it and those before it are done, not after the last printer.
TEST_F(TwoPrinters, PrintsEachReportWhileTheOthersStillRun) {
  ServedPrinter quick(printerOptions(kQ470, "SN0"), printerEnd(ttyAcm(0)));
  SimOptions slow = printerOptions(kZ3m, "SN1");
  slow.faults.muteAll = true;
  ServedPrinter silent(slow, printerEnd(ttyAcm(1)));

  ClientProcess client({"--all", "--settle", "0", "--timeout", "60000", "info"});
  ASSERT_TRUE(client.waitForOutput("SN: SN0\n"));
  EXPECT_EQ(client.output().rfind("== /dev/ttyACM0\n", 0), 0u) << client.output();
  // Stopped only once the muted printer holds its request, so the client is surely waiting.
  ASSERT_TRUE(silent.waitUntil([](const SimulatedPrinter& printer) {
    return std::any_of(printer.events().begin(), printer.events().end(), [](const SimEvent& event) {
      return event == SimEvent{SimEventKind::Request, "information request (no answer)"};
    });
  }));
  client.terminate();
  const ClientResult result = client.finish();
  EXPECT_EQ(result.status, 130);
  EXPECT_NE(result.out.find("== /dev/ttyACM1\n"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("z3mq: /dev/ttyACM1: interrupted while waiting for the answer to the "
                            "information request"),
            std::string::npos)
      << result.err;
}

// On a terminal, one line per printer, drawn again in place as the printers go on; the results
// on standard output are not disturbed, and --quiet shows nothing.
TEST_F(TwoPrinters, ShowsALiveViewOnATerminal) {
  ServedPrinter q470(printerOptions(kQ470, "SN0"), printerEnd(ttyAcm(0)));
  ServedPrinter z3m(printerOptions(kZ3m, "SN1"), printerEnd(ttyAcm(1)));
  ::setenv("TERM", "xterm", 1);

  ClientProcess live({"--all", "--settle", "0", "info"}, ChildProcess::ErrorTo::Terminal);
  const ClientResult result = live.finish();
  ASSERT_EQ(result.status, 0) << result.err;
  const TerminalScreen screen(result.err);
  EXPECT_EQ(screen.lines(), (std::vector<std::string>{"/dev/ttyACM0 Q470 SN SN0: done",
                                                      "/dev/ttyACM1 Z3M-P SN SN1: done"}))
      << result.err;
  EXPECT_EQ(screen.unknown(), "");
  EXPECT_GT(screen.redraws(), 4);
  EXPECT_EQ(result.out.rfind("== /dev/ttyACM0\n", 0), 0u) << result.out;

  ClientProcess quiet({"--all", "--quiet", "--settle", "0", "info"},
                      ChildProcess::ErrorTo::Terminal);
  EXPECT_EQ(quiet.finish().err, "");
}

}  // namespace
}  // namespace z3mq
