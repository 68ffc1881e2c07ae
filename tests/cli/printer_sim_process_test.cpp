// The built z3mq-printer-sim as a shell script meets it: its standard output, its --help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "cli/sim_process.h"
#include "legacy/codec/requests.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
namespace fs = std::filesystem;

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

// A mistake on the simulator's command line is named in words and nothing is served.
TEST(PrinterSimProcess, RefusesWhatItCannotDoInWords) {
  const ClientResult version = SimProcess({"--version"}).finish();
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, std::string(Z3MQ_VERSION) + "\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  for (const Case& c :
       {Case{{"--family", "z3m", "--mute-command", "erase"},
             "unknown Z3M request \"erase\"; one of information|menu-read|menu-write"},
        Case{{"--refuse-writes"}, "--refuse-writes is a fault of a Z3M printer; add --family z3m"},
        Case{{"--family", "Z3M", "--mute-code", "0x0111"},
             "--mute-code is a fault of a Q470 printer; add --family q470"},
        Case{{"--family", "q471"}, "--family: \"q471\" is none of q470 or z3m"},
        Case{{"--link", "serial"}, "--link: \"serial\" is none of cdc or usb"}}) {
    const ClientResult refused = SimProcess(c.arguments).finish();
    EXPECT_EQ(refused.status, 2) << c.message;
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
  }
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
  // Only what the printer took is named as sent; nothing is reported written.
  EXPECT_EQ(result.out.find("wrote"), std::string::npos) << result.out;
  const std::size_t sent = result.out.find("sent");
  if (sent != std::string::npos) {
    const std::string line = result.out.substr(sent, result.out.find('\n', sent) - sent);
    EXPECT_EQ(line.find(c.refused), std::string::npos) << line;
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

// Printers that go away or are stopped mid-command, served by the simulator process, which
// closes its end as an unplugged printer does.
struct EndCase {
  const char* name;
  PrinterFamily family;
  const char* firmware;
  std::vector<std::string> faults;
  std::vector<std::string> command;  // a write takes the document read from the printer last
  bool ctrlC;                        // pressed once the last write request has arrived
  int status;
  const char* error;
  bool kept = false;  // read back after the write stopped, the printer holds what it held
  friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class PrinterEndsTheCommand : public ClientTest,
                              public ::testing::WithParamInterface<std::tuple<EndCase, bool>> {};

// The end is named at once (the answers' time-out is longer than any test waits), with its own
// exit code and never with the other family's hint; a write that sent anything says what, and
// how to put the backup back onto this printer's node, in text and JSON alike, unless the
// printer, read back, kept what it held.
TEST_P(PrinterEndsTheCommand, NamesTheStepAndWhatAWriteLeftBehind) {
  const auto& [c, json] = GetParam();
  const std::vector<std::string> printer{
      "--family", c.family == PrinterFamily::Q470 ? "q470" : "z3m", "--firmware", c.firmware};
  const auto client = [&](const std::string& path, const std::vector<std::string>& command) {
    return plus({"--device", path, printer[0], printer[1], "--settle", "0", "--timeout", "60000"},
                command);
  };
  std::vector<std::string> command = c.command;
  if (command.front() == "write") {
    SimProcess unharmed(printer);
    ASSERT_EQ(runClient(client(unharmed.firstLine(), {"read", "-o", file("settings.json")})).status,
              0);
    command.push_back(file("settings.json"));
    unharmed.terminate();
  }
  if (json) command.insert(command.begin(), "--json");

  SimProcess sim(plus(printer, c.faults));
  ClientProcess running(client(sim.firstLine(), command));
  if (c.ctrlC) {
    ASSERT_TRUE(sim.waitForError("request: WriteSettingItems"));
    running.interrupt();
  }
  const ClientResult result = running.finish();
  sim.terminate();  // it serves on, gone or not, until it is stopped

  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("--family"), std::string::npos) << result.err;
  if (c.command.front() != "write") return;
  const std::vector<fs::path> backups{fs::directory_iterator(file("state/z3mq/backups")), {}};
  ASSERT_EQ(backups.size(), 1U);
  const std::string restore = "z3mq --device " + sim.firstLine() + " write " + backups[0].string();
  if (json) {
    const Json report = Json::parse(result.out);
    EXPECT_EQ(report["exitCode"], c.status);
    EXPECT_EQ(report["backup"], backups[0].string());
    EXPECT_EQ(report["changed"], !c.kept) << report;
    EXPECT_EQ(report.contains("restore") ? report["restore"] : Json(),
              c.kept ? Json() : Json(restore));
    EXPECT_FALSE(report["sent"].empty()) << report;
    return;
  }
  EXPECT_NE(result.out.find("sent before the write stopped: "), std::string::npos) << result.out;
  if (c.kept) {
    EXPECT_NE(result.out.find("read back: the printer still holds its previous settings"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("to put them back"), std::string::npos) << result.out;
    return;
  }
  EXPECT_NE(result.out.find("to put them back: " + restore), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterEndsTheCommand,
    ::testing::Combine(
        ::testing::Values(
            EndCase{"Q470GoneAfterItsFirstAnswer",
                    PrinterFamily::Q470,
                    "V1.00 USEW",
                    {"--vanish-after", "1"},
                    {"info"},
                    false,
                    8,
                    "the printer went away while "},
            EndCase{"Z3mGoneBeforeTheMenu",
                    PrinterFamily::Z3M,
                    "V1.02",
                    {"--vanish-after", "1"},
                    {"read"},
                    false,
                    8,
                    "the printer went away while "},
            // Eight answers to the read of a printer without network, three acknowledgements.
            EndCase{"Q470GoneMidWrite",
                    PrinterFamily::Q470,
                    "V1.00 USS",
                    {"--vanish-after", "11"},
                    {"write", "--force"},
                    false,
                    8,
                    "the printer went away while "},
            EndCase{"Z3mRefusesTheWrite",
                    PrinterFamily::Z3M,
                    "V1.02",
                    {"--refuse-writes"},
                    {"write", "--force"},
                    false,
                    1,
                    "Failed to write!!",
                    true},
            EndCase{"CtrlCWhileAwaitingAcknowledgements",
                    PrinterFamily::Q470,
                    "V1.00 USS",
                    {"--mute-code", "0x0212"},
                    {"write", "--force"},
                    true,
                    130,
                    "interrupted while waiting for the answer to the "}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Json" : "Text");
    });

}  // namespace
}  // namespace z3mq
