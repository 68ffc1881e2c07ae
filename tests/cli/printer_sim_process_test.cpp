// The built z3mq-printer-sim as a shell script meets it: its standard output, its --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "legacy/codec/requests.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

class SimProcess : public ChildProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& arguments)
      : ChildProcess(Z3MQ_PRINTER_SIM_PATH, arguments) {}

  // The first line of standard output, once it is there.
  std::string firstLine() {
    waitForOutput("\n");
    return output().substr(0, output().find('\n'));
  }
};

// `D=$(z3mq-printer-sim ... | head -1)` and its kin: the path alone on the first line, nothing
// more on standard output, and serving on after the reader of that line went away.
TEST(PrinterSimProcess, ItsOutputIsTheDevicePathAlone) {
  for (const bool readerLeaves : {false, true}) {
    SCOPED_TRACE(readerLeaves ? "reader leaves after the first line" : "reader stays");
    SimProcess sim({"--family", "z3m", "--serial", "SIMSN7"});
    const std::string path = sim.firstLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << sim.output();
    if (readerLeaves) sim.closeOutput();

    const ClientResult info =
        runClient({"--device", path, "--family", "z3m", "--settle", "0", "info"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("SN: SIMSN7"), std::string::npos) << info.out;

    sim.terminate();
    const ClientResult served = sim.finish();
    EXPECT_EQ(served.status, 0);
    EXPECT_EQ(served.out, path + "\n");
    EXPECT_NE(served.err.find("request: "), std::string::npos) << served.err;
  }
}

TEST(PrinterSimProcess, HelpNamesTheChoicesAsTheyAreTyped) {
  const ClientResult help = SimProcess({"--help"}).finish();
  EXPECT_EQ(help.status, 0);
  for (const char* choice : {"--family q470|z3m", "--link cdc|usb", "menu-write"}) {
    EXPECT_NE(help.out.find(choice), std::string::npos) << choice << "\n" << help.out;
  }
  EXPECT_EQ(help.out.find("->"), std::string::npos) << help.out;
}

struct StopCase {
  const char* name;
  PrinterFamily family;
  std::vector<std::string> command;  // the settings file read from the printer goes last
  std::size_t takenAfterReading;     // bytes the printer still reads after the read chain
  const char* refused;               // the request the client names
  friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

class PrinterStopsReading : public ClientTest, public ::testing::WithParamInterface<StopCase> {};

// A printer that stops taking data in the middle of an operation: the client stops at the
// request it refused, names it, exits 1 and reports nothing as sent or written.
TEST_P(PrinterStopsReading, TheClientNamesTheRefusedRequestAndExits1) {
  const StopCase& c = GetParam();
  const char* family = c.family == PrinterFamily::Q470 ? "q470" : "z3m";
  // The same printer, served in-process, gives the settings file and the read chain's length.
  ServedPrinter reference(simOptions(c.family));
  const std::string saved = file("settings.json");
  ASSERT_EQ(runClient(plus(deviceArguments(reference, c.family), {"read", "-o", saved})).status, 0);
  std::size_t budget = 0;
  std::vector<std::string> command = c.command;
  if (command.front() == "write") {
    budget = reference.received().size() + c.takenAfterReading;
    command.push_back(saved);
  }

  SimProcess sim({"--family", family, "--firmware", "V1.00 USEW", "--stop-reading-after",
                  std::to_string(budget)});
  const std::string path = sim.firstLine();
  const ClientResult result = runClient(
      plus({"--device", path, "--family", family, "--settle", "0", "--timeout", "2000"}, command));
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find(std::string("the printer did not take the ") + c.refused),
            std::string::npos)
      << result.err;
  // A refused write is not the silence of a printer of the other family.
  EXPECT_EQ(result.err.find("try --family"), std::string::npos) << result.err;
  for (const char* claim : {"sent", "wrote"}) {
    EXPECT_EQ(result.out.find(claim), std::string::npos) << result.out;
  }
  sim.terminate();
  EXPECT_EQ(sim.finish().status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterStopsReading,
    ::testing::Values(
        StopCase{
            "Q470WriteAfterReading", PrinterFamily::Q470, {"write", "--force"}, 0, "WriteCodePage"},
        StopCase{"Z3mResetAfterTheMenuWrite",
                 PrinterFamily::Z3M,
                 {"write", "--force"},
                 menuWriteRequest(MenuBlock{}).bytes.size(),
                 "reset request"},
        StopCase{
            "Q470SettingPage", PrinterFamily::Q470, {"print-setting-page"}, 0, "PrintSettingPage"},
        StopCase{"Z3mAsciiLine", PrinterFamily::Z3M, {"print-ascii"}, 0, "ASCII test line"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace z3mq
