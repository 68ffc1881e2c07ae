// Recording a conversation with the client and replaying it with the simulator: the client
// gives the same results against the replay as against the live printer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "cli/sim_process.h"
#include "record/recording_format.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
namespace fs = std::filesystem;

// The output with the device's path put as {device}: a write names the printer by it.
std::string withoutDevice(std::string text, const std::string& path) {
  // Each pass searches from the start of the text again, so every occurrence is replaced; for
  // example, "/dev/pts/4 ok /dev/pts/4" becomes "{device} ok {device}".
  for (std::size_t at; (at = text.find(path)) != std::string::npos;)
    text.replace(at, path.size(), "{device}");
  return text;
}

// One case per family and link pairing; PrintTo lets gtest show the case's name instead of its
// bytes in failure messages.
struct RecordCase {
  const char* name;
  PrinterFamily family;
  LinkKind link;
  friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }
};

// The live run and the replay share every option except the device path, because arguments builds
// them from the same case's family and link.
class RecordAndReplay : public ClientTest, public ::testing::WithParamInterface<RecordCase> {
 protected:
  std::vector<std::string> arguments(const std::string& path,
                                     const std::vector<std::string>& command) {
    return plus(deviceArguments(path, GetParam().family, GetParam().link), command);
  }

  // Runs the command against the live printer, recording it, then against the replay of that
  // recording; both must give the same.
  ClientResult recordThenReplay(ServedPrinter& printer, const std::string& name,
                                const std::vector<std::string>& command,
                                const std::vector<std::string>& recordOptions = {}) {
    // Each name gives its own recording file; the header test below reads read.jsonl back after
    // the round trips.
    const std::string recording = file(name + ".jsonl");
    // Extra recording options such as --redact go after the command, so a plain call records
    // everything.
    const ClientResult live = runClient(
        plus(plus(arguments(printer.path(), command), {"--record", recording}), recordOptions));
    EXPECT_EQ(live.status, 0) << live.err;
    EXPECT_NE(live.err.find("recorded the conversation in " + recording), std::string::npos)
        << live.err;

    SimProcess replay({"--replay", recording, "--replay-speed", "0"});
    // The simulator's first line of output is the pseudo-terminal path it serves the recording on.
    const std::string path = replay.firstLine();
    const ClientResult replayed = runClient(arguments(path, command));
    EXPECT_EQ(replayed.status, live.status) << replayed.err;
    // The live printer and the replay sit on different paths, and a write names the printer by its
    // path, so both outputs are compared with their own path masked.
    EXPECT_EQ(withoutDevice(replayed.out, path), withoutDevice(live.out, printer.path()));
    // The replay is finished only after the client has run; status 0 together with the "matched"
    // message shows every request came as recorded.
    const ClientResult served = replay.finish();
    EXPECT_EQ(served.status, 0) << served.err;
    EXPECT_NE(served.err.find("the conversation matched the recording"), std::string::npos)
        << served.err;
    // The live result is handed back so a caller can build on it; the read's output becomes the
    // document that the write sends.
    return live;
  }
};

TEST_P(RecordAndReplay, InfoReadAndAWriteRoundTripGiveTheLiveResults) {
  const RecordCase& c = GetParam();
  ServedPrinter printer(configuredOptions(c.family, "V1.00 USEW", c.link));
  // The order matters: the write needs the document that the read produced.
  recordThenReplay(printer, "info", {"--json", "info"});
  const ClientResult read = recordThenReplay(printer, "read", {"read"});
  const std::string document = writeFile("settings.json", read.out);
  recordThenReplay(printer, "write", {"write", "--force", "--no-backup", document});

  // The header says what was talked to.
  const std::string header =
      fileContents(file("read.jsonl")).substr(0, fileContents(file("read.jsonl")).find('\n'));
  // The header is the first line of the recording, parsed as JSON on its own.
  const Json fields = Json::parse(header);
  EXPECT_EQ(fields["recording"], "z3mq recording");
  EXPECT_EQ(fields["version"], 1);
  // The header names ActualUsb as "usb" and every other link as "cdc".
  EXPECT_EQ(fields["link"], c.link == LinkKind::ActualUsb ? "usb" : "cdc");
  EXPECT_EQ(fields["device"], printer.path());
  // The firmware expected in the header comes from the simulated printer's own identity for its
  // family.
  printer.inspect([&](const SimulatedPrinter& sim) {
    EXPECT_EQ(fields["firmware"], c.family == PrinterFamily::Q470
                                      ? sim.q470().identity.firmwareVersion
                                      : sim.z3m().identity.firmwareVersion);
  });
  EXPECT_EQ(fields["model"], c.family == PrinterFamily::Q470 ? "Q470 주방" : "Z3M 주방");
  struct stat info {};
  ASSERT_EQ(::stat(file("read.jsonl").c_str(), &info), 0);
  // The mask keeps only the permission bits; the recording must be readable and writable by its
  // owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

// The secrets of a redacted recording are masked in both directions, and it still replays: the
// write of new secrets is taken whatever they are, and reading back finds them kept.
TEST_P(RecordAndReplay, ARedactedWriteReplaysToTheSameResult) {
  const RecordCase& c = GetParam();
  // Q470 runs both firmwares; the Z3M case stops after the first pass, at the break below.
  for (const char* firmware : {"V1.00 USEW", "V1.00 USEB"}) {
    SCOPED_TRACE(firmware);
    ServedPrinter printer(configuredOptions(c.family, firmware, c.link));
    const ClientResult read = runClient(arguments(printer.path(), {"read"}));
    ASSERT_EQ(read.status, 0) << read.err;
    Json document = Json::parse(read.out);
    std::vector<std::string> command{"write", "--no-backup"};
    // A secret is changed only where the read document holds it, so a firmware without WIFI or
    // Bluetooth writes no such field.
    if (c.family == PrinterFamily::Q470) {
      Json& network = document["network"];
      if (network.contains("WIFI Info")) network["WIFI Info"]["Password"] = "neu-geheim-7";
      if (network.contains("Bluetooth Info")) network["Bluetooth Info"]["PIN-Code"] = "2468";
    } else {
      // For a Z3M the document is written back just as it was read.
      command.push_back("--force");  // a Z3M's documents hold no secret
    }
    command.push_back(writeFile("settings.json", document.dump()));

    // Each pass records under its own name, because recording to a file that already exists is
    // refused with status 2, as RecordRefused shows.
    const std::string name = std::string("write-") + firmware;
    const ClientResult live = recordThenReplay(printer, name, command, {"--redact"});
    EXPECT_NE(live.out.find("wrote"), std::string::npos) << live.out;
    const std::string recorded = fileContents(file(name + ".jsonl"));
    // The list holds both the secrets sent by the write and those the printer held before, so
    // masking is checked in both directions.
    for (const char* secret : {"6e8d5b12ca194ee60cdf5003", "32343638", "67656865696d313233",
                               "34373131"}) {  // the new and old password and PIN
      EXPECT_EQ(recorded.find(secret), std::string::npos) << secret;
    }
    // Only the first firmware's pass runs for a Z3M.
    if (c.family == PrinterFamily::Z3M) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordAndReplay,
    ::testing::Values(RecordCase{"Q470Cdc", PrinterFamily::Q470, LinkKind::SerialEmulate},
                      RecordCase{"Q470Usb", PrinterFamily::Q470, LinkKind::ActualUsb},
                      RecordCase{"Z3MCdc", PrinterFamily::Z3M, LinkKind::SerialEmulate},
                      RecordCase{"Z3MUsb", PrinterFamily::Z3M, LinkKind::ActualUsb}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientTest, ARedactedRecordingHoldsNoSecretAndReplaysWithStars) {
  ServedPrinter printer(
      configuredOptions(PrinterFamily::Q470, "V1.00 USEW", LinkKind::SerialEmulate));
  const std::string recording = file("read.jsonl");
  const ClientResult live = runClient(plus(deviceArguments(printer, PrinterFamily::Q470),
                                           {"--record", recording, "--redact", "read"}));
  ASSERT_EQ(live.status, 0) << live.err;
  const std::string text = fileContents(recording);
  EXPECT_EQ(text.find("67656865696d313233"), std::string::npos);  // "geheim123"
  // The redacted recording marks itself as such, which the replay relies on to accept masked
  // bytes.
  EXPECT_NE(text.find("\"redacted\":true"), std::string::npos);

  SimProcess replay({"--replay", recording, "--replay-speed", "0"});
  const ClientResult replayed =
      runClient(plus(deviceArguments(replay.firstLine(), PrinterFamily::Q470), {"read"}));
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replay.finish().status, 0);
  // Only the password differs, as long as it was; the checksums held, or nothing would have been
  // read.
  Json expected = Json::parse(live.out);
  ASSERT_TRUE(expected["network"].contains("WIFI Info")) << live.out;
  // The expected document is the live one with the masked password put in, so any other difference
  // fails the comparison.
  expected["network"]["WIFI Info"]["Password"] = "*********";
  EXPECT_EQ(Json::parse(replayed.out), expected);
}

TEST_F(ClientTest, AReplayAskedForSomethingElseSaysWhatDiffered) {
  ServedPrinter printer(simOptions(PrinterFamily::Z3M));
  const std::string recording = file("info.jsonl");
  // Only info is recorded; asking the replay for print-ascii must make it report the first request
  // that differs.
  ASSERT_EQ(
      runClient(plus(deviceArguments(printer, PrinterFamily::Z3M), {"--record", recording, "info"}))
          .status,
      0);
  SimProcess replay({"--replay", recording, "--replay-speed", "0"});
  const ClientResult read = runClient(
      briefly(plus(deviceArguments(replay.firstLine(), PrinterFamily::Z3M), {"print-ascii"})));
  // The client may be gone before the replay has read its request: stopped only after that.
  const bool differed = replay.waitForError("a request differs from the recording: expected 0102");
  replay.terminate();
  const ClientResult served = replay.finish();
  EXPECT_TRUE(differed) << served.err;
  // A differing conversation ends the simulator with status 1, distinct from the 2 it gives for a
  // bad command line.
  EXPECT_EQ(served.status, 1);
  EXPECT_NE(served.err.find("the conversation differed from the recording"), std::string::npos);
  (void)read;
}

TEST_F(ClientTest, TheSupportReportHoldsEverythingButTheSecretsAndWritesNothing) {
  ServedPrinter printer(
      configuredOptions(PrinterFamily::Q470, "V1.00 USEW", LinkKind::SerialEmulate));
  const std::string path = file("report.json");
  const ClientResult result =
      runClient(plus(deviceArguments(printer, PrinterFamily::Q470), {"report", "-o", path}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("wrote the support report to " + path), std::string::npos);
  // The summary line counts the printers the report covers; one simulated printer is served here.
  EXPECT_NE(result.out.find("1 printer with identity, settings as read"), std::string::npos)
      << result.out;

  const std::string text = fileContents(path);
  EXPECT_EQ(text.find("geheim123"), std::string::npos);
  EXPECT_EQ(text.find("67656865696d313233"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The report holds settings, so it gets the same owner-only mode as a recording.
  EXPECT_EQ(info.st_mode & 0777, 0600);

  const Json report = Json::parse(text);
  EXPECT_EQ(report["program"], std::string("z3mq ") + Z3MQ_VERSION);
  EXPECT_EQ(report["platform"], "linux");
  EXPECT_EQ(report["doctor"]["answered"], true);
  ASSERT_EQ(report["printers"].size(), 1u);
  const Json& entry = report["printers"][0];
  EXPECT_EQ(entry["device"], printer.path());
  EXPECT_EQ(entry["exitCode"], 0);
  printer.inspect([&](const SimulatedPrinter& sim) {
    EXPECT_EQ(entry["settings"]["identity"]["serialNumber"], sim.q470().identity.serialNumber);
  });
  // The password is masked in the report while other network fields such as the SSID stay
  // readable.
  EXPECT_EQ(entry["settings"]["network"]["WIFI Info"]["Password"], "********");
  EXPECT_EQ(entry["settings"]["network"]["WIFI Info"]["SSID"], "Lager");

  // The conversation, redacted, holds only read requests.
  const Recording recording = parseRecording(entry["recording"].get<std::string>());
  EXPECT_EQ(recording.header.serial, entry["settings"]["identity"]["serialNumber"]);
  std::size_t requests = 0;
  bool redacted = false;
  // Write events are the bytes the client sent; the byte at index 5 must be 0x01, which this test
  // takes as a read request, and the size assertion guards that index.
  for (const RecordedEvent& event : recording.events) {
    redacted = redacted || event.redacted;
    if (event.kind != RecordedEventKind::Write) continue;
    ++requests;
    ASSERT_GT(event.bytes.size(), 5u);
    EXPECT_EQ(event.bytes[5], 0x01) << "a request that is no read";
  }
  // More than five requests ensures the read-only check above ran over a real conversation and did
  // not pass vacuously.
  EXPECT_GT(requests, 5u);
  EXPECT_TRUE(redacted);
}

struct RecordRefusal {
  const char* name;
  const char* what;
};

class RecordRefused : public ClientTest, public ::testing::WithParamInterface<RecordRefusal> {};

// Each case prepares an unusable path from its name before the client runs.
TEST_P(RecordRefused, BeforeAnyByteReachesThePrinter) {
  const std::string c = GetParam().name;
  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  std::string path = file("talk.jsonl");
  if (c == "ExistingFile") writeFile("talk.jsonl", "kept");
  if (c == "Directory") fs::create_directory(path);
  if (c == "MissingFolder") path = file("missing/talk.jsonl");
  const ClientResult result =
      runClient(plus(deviceArguments(printer, PrinterFamily::Q470), {"--record", path, "info"}));
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("cannot record: " + path + ": " + GetParam().what), std::string::npos)
      << result.err;
  // The printer received nothing, so the refusal came before the link was used.
  EXPECT_TRUE(printer.received().empty());
  if (c == "ExistingFile") {
    // The file that already existed is left as it was, not overwritten.
    EXPECT_EQ(fileContents(path), "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordRefused,
                         ::testing::Values(RecordRefusal{"ExistingFile", "exists already"},
                                           RecordRefusal{"Directory", "is a directory"},
                                           RecordRefusal{"MissingFolder", "cannot create"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientTest, TheSimulatorRefusesABadRecordingWithItsLine) {
  const std::string bad = writeFile("bad.jsonl",
                                    "{\"recording\":\"z3mq recording\",\"version\":1}\n"
                                    "{\"t\":1,\"event\":\"read\",\"hex\":\"abc\"}\n");
  const ClientResult refused = SimProcess({"--replay", bad}).finish();
  EXPECT_EQ(refused.status, 2);
  // A refused recording prints no device path, so nothing is served.
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find(bad + ": line 2: hex with an odd number of digits"), std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace z3mq
