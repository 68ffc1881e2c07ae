// Output that cannot be written (a full disk behind "> file") ends with exit code 2 and loses
// nothing: what it held goes to standard error, so a technician still learns what the printer
// did, where its backup went and how to restore it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "settings/json_fields.h"
#include "support/file_size_limit.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

constexpr char kDiverted[] =
    "z3mq: cannot write the output (No space left on device); it follows here on standard error\n";

class LostOutput : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ::setenv("XDG_DATA_HOME", file("data").c_str(), 1);
    ASSERT_EQ(runClient(plus(device(), {"read", "-o", file("held.json")})).status, 0);
    Json document = Json::parse(fileContents(file("held.json")));
    document["printing"]["Printing system"]["Print density"] = "Level6 [110%]";
    writeFile("changed.json", document.dump(2));
  }

  std::vector<std::string> device() { return deviceArguments(printer_, PrinterFamily::Q470); }

  // The client with standard output on /dev/full.
  ClientResult runToFullDisk(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"sh", "-c", "exec \"$0\" \"$@\" > /dev/full", clientPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runProgram(words, kClientBound);
  }

  ServedPrinter printer_{simOptions(PrinterFamily::Q470)};
};

struct LostCase {
  const char* name;
  std::vector<std::string> command;
  bool needsDevice;
  const char* kept;      // what standard error must still hold, after the line saying why
  const char* exitCode;  // the command's own, when it was not 0
};

class LostOutputOfEachCommand : public LostOutput,
                                public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostOutputOfEachCommand, EndsWithTwoAndKeepsItOnStandardError) {
  const LostCase& c = GetParam();
  std::vector<std::string> arguments = c.needsDevice ? device() : std::vector<std::string>{};
  for (const std::string& word : c.command) {
    arguments.push_back(word == "DOC" ? file("changed.json") : word == "OUT" ? file("out") : word);
  }
  const ClientResult result = runToFullDisk(arguments);
  EXPECT_EQ(result.status, 2) << result.err;
  const std::size_t why = result.err.find(kDiverted);
  ASSERT_NE(why, std::string::npos) << result.err;
  EXPECT_NE(result.err.find(c.kept, why), std::string::npos) << result.err;
  if (c.exitCode != nullptr) {
    EXPECT_NE(result.err.find(std::string("the command itself ended with exit code ") + c.exitCode),
              std::string::npos)
        << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LostOutputOfEachCommand,
    ::testing::Values(
        LostCase{"Info", {"info"}, true, "SN: Q470A0000001", nullptr},
        LostCase{
            "InfoJson", {"--json", "info"}, true, "\"serialNumber\": \"Q470A0000001\"", nullptr},
        LostCase{"Read", {"read"}, true, "\"family\": \"q470\"", nullptr},
        LostCase{"ReadJson", {"--json", "read"}, true, "\"family\": \"q470\"", nullptr},
        LostCase{"ReadToAFile", {"read", "-o", "OUT"}, true, "saved the settings to", nullptr},
        LostCase{"Diff", {"diff", "DOC"}, true, "Level1 [85%] → Level6 [110%]", "5"},
        LostCase{
            "DiffJson", {"--json", "diff", "DOC"}, true, "\"document\": \"Level6 [110%]\"", "5"},
        // The printer was written: its backup must not go unnamed.
        LostCase{"Write", {"write", "DOC"}, true, "state/z3mq/backups/Q470_Q470A0000001_", nullptr},
        LostCase{"WriteJson", {"--json", "write", "DOC"}, true, "\"backup\": \"", nullptr},
        LostCase{"PrintSettingPage",
                 {"print-setting-page"},
                 true,
                 "sent the setting page request",
                 nullptr},
        LostCase{
            "PrintSettingPageJson", {"--json", "print-setting-page"}, true, "\"sent\"", nullptr},
        LostCase{"PrintAscii", {"print-ascii"}, true, "sent the ASCII test line", nullptr},
        LostCase{"PrintAsciiJson", {"--json", "print-ascii"}, true, "\"sent\"", nullptr},
        LostCase{"Backups", {"backups"}, false, "backups in ", nullptr},
        LostCase{"BackupsJson", {"--json", "backups"}, false, "[", nullptr},
        LostCase{"Doctor", {"doctor"}, true, "answered (Model Name: Q470)", nullptr},
        LostCase{"DoctorJson", {"--json", "doctor"}, true, "\"answered\": true", nullptr},
        LostCase{"Report", {"report", "-o", "OUT"}, true, "wrote the support report to", nullptr},
        LostCase{"ListJson", {"--json", "list"}, false, "[]", nullptr},
        LostCase{"Help", {"--help"}, false, "Usage:", nullptr},
        LostCase{"Version", {"--version"}, false, Z3MQ_VERSION, nullptr},
        LostCase{"ErrorJson", {"--json", "erase"}, false, "\"exitCode\": 2", nullptr}),
    [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

// A stream of reports goes on to standard error once standard output is gone.
TEST_F(LostOutput, MonitorGoesOnOnStandardError) {
  std::vector<std::string> words = {"-c", "exec \"$0\" \"$@\" > /dev/full", clientPath()};
  const std::vector<std::string> arguments = plus(device(), {"--json", "monitor"});
  words.insert(words.end(), arguments.begin(), arguments.end());
  ChildProcess monitor("sh", words);
  ASSERT_TRUE(monitor.waitForError(std::string(kDiverted) + "{\"event\":\"notice\""));
  monitor.interrupt();
  EXPECT_EQ(monitor.finish().status, 2);
}

// A trace that cannot be written after a write that was: standard output holds the write's one
// document, the trace's failure and the exit code go to standard error.
TEST_F(LostOutput, ATraceOnAFullDiskLeavesOneDocument) {
  const FileSizeLimit limit(2000);
  ASSERT_TRUE(limit.applied());
  const ClientResult result =
      runClient(plus(device(), {"--json", "--trace", file("trace.log"), "write", "--no-backup",
                                file("changed.json")}));
  EXPECT_EQ(result.status, 2) << result.err;
  const Json report = Json::parse(result.out);  // throws on a second document
  EXPECT_EQ(report["changed"], true);
  EXPECT_NE(result.err.find("cannot write the trace file"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace z3mq
