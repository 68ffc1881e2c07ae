// --all --record: one private file per printer, each holding that printer's conversation only,
// claimed before any printer hears a byte, and whole after an interrupt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/client_process.h"
#include "cli/served_printer.h"
#include "cli/umockdev_client_fixture.h"
#include "record/recording_format.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
namespace fs = std::filesystem;

// Every byte the host wrote in the recording, in order.
std::vector<std::uint8_t> recordedWrites(const Recording& recording) {
  std::vector<std::uint8_t> bytes;
  for (const RecordedEvent& event : recording.events) {
    if (event.kind == RecordedEventKind::Write) {
      bytes.insert(bytes.end(), event.bytes.begin(), event.bytes.end());
    }
  }
  return bytes;
}

class RecordEveryPrinter : public UmockdevClientTest {
 protected:
  RecordEveryPrinter() : UmockdevClientTest({PrinterFamily::Q470, PrinterFamily::Z3M}) {}

  fs::path talk() const { return directory_ / "talk.jsonl"; }
  fs::path talkOf(std::size_t printer) const {
    return directory_ / ("talk-ttyACM" + std::to_string(printer) + ".jsonl");
  }

  // The printer's recording, parsed (a cut or damaged file fails the test), after checking that
  // it is private and that the client said where it went.
  Recording savedRecording(std::size_t printer, const std::string& err) {
    const fs::path path = talkOf(printer);
    EXPECT_NE(err.find("z3mq: recorded the conversation in " + path.string()), std::string::npos)
        << err;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    try {
      return parseRecording(fileContents(path));
    } catch (const RecordingError& error) {
      ADD_FAILURE() << path << ": " << error.what();
      return {};
    }
  }

  // No temporary of a recording or the trace is left behind.
  void expectNoTemporaries() {
    for (const std::string& name : savedFiles()) {
      EXPECT_EQ(name.find(".saving"), std::string::npos) << name;
    }
  }
};

TEST_F(RecordEveryPrinter, EachPrinterGetsAPrivateFileWithItsOwnConversationOnly) {
  ServedPrinter q470(printerOptions(PrinterFamily::Q470, "SN0"), printerEnd(ttyAcm(0)));
  ServedPrinter z3m(printerOptions(PrinterFamily::Z3M, "SN1"), printerEnd(ttyAcm(1)));
  const ClientResult result =
      runClient({"--all", "--settle", "0", "--record", talk().string(), "info"});
  ASSERT_EQ(result.status, 0) << result.err;

  ServedPrinter* printers[] = {&q470, &z3m};
  const char* families[] = {"q470", "z3m"};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(ttyAcm(i));
    const Recording recording = savedRecording(i, result.err);
    EXPECT_EQ(recording.header.device, ttyAcm(i));
    EXPECT_EQ(recording.header.family, families[i]);
    EXPECT_EQ(recording.header.serial, "SN" + std::to_string(i));
    EXPECT_EQ(recording.header.exitStatus, 0);
    EXPECT_EQ(recordedWrites(recording), printers[i]->received());
  }
  EXPECT_FALSE(fs::exists(talk()));
}

// A file that cannot be had for the second printer stops the first too: nothing is sent to
// either, nothing is left behind, and a file that was there keeps its contents.
TEST_F(RecordEveryPrinter, AFileThatCannotBeHadStopsTheRunBeforeAnyByte) {
  struct Refusal {
    const char* name;
    fs::path file;
    const char* what;
  };
  const Refusal refusals[] = {
      {"ExistingFile", talk(), "talk-ttyACM1.jsonl: exists already"},
      {"MissingFolder", directory_ / "missing" / "talk.jsonl", "cannot create"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    const bool existing = std::string(refusal.name) == "ExistingFile";
    if (existing) std::ofstream(talkOf(1)) << "kept";
    ServedPrinter q470(printerOptions(PrinterFamily::Q470, "SN0"), printerEnd(ttyAcm(0)));
    ServedPrinter z3m(printerOptions(PrinterFamily::Z3M, "SN1"), printerEnd(ttyAcm(1)));
    const ClientResult result =
        runClient({"--all", "--settle", "0", "--record", refusal.file.string(), "info"});
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find("cannot record: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(refusal.what), std::string::npos) << result.err;
    EXPECT_TRUE(q470.received().empty());
    EXPECT_TRUE(z3m.received().empty());
    EXPECT_FALSE(fs::exists(talkOf(0)));
    if (existing) {
      EXPECT_EQ(fileContents(talkOf(1)), "kept");
    }
    expectNoTemporaries();
    fs::remove(talkOf(1));
  }
}

// Ctrl-C or SIGTERM while the first printer waits for an answer and the second is done: each
// printer stops where it was, every recording and the trace are put in place whole, exit 130.
TEST_F(RecordEveryPrinter, AnInterruptLeavesEveryRecordingAndTheTraceWhole) {
  for (const bool terminate : {true, false}) {
    SCOPED_TRACE(terminate ? "SIGTERM" : "SIGINT");
    SimOptions mute = printerOptions(PrinterFamily::Q470, "SN0");
    mute.faults.muteAll = true;
    ServedPrinter silent(mute, printerEnd(ttyAcm(0)));
    ServedPrinter quick(printerOptions(PrinterFamily::Z3M, "SN1"), printerEnd(ttyAcm(1)));
    const fs::path trace = directory_ / "trace.txt";

    ClientProcess client({"--all", "--settle", "0", "--timeout", "60000", "--record",
                          talk().string(), "--trace", trace.string(), "info"});
    ASSERT_TRUE(client.waitForError("/dev/ttyACM1 Z3M-P SN SN1: done"));
    if (terminate) {
      client.terminate();
    } else {
      client.interrupt();
    }
    const ClientResult result = client.finish();
    EXPECT_EQ(result.status, 130) << result.err;

    const Recording stopped = savedRecording(0, result.err);
    EXPECT_EQ(stopped.header.exitStatus, 130);
    EXPECT_EQ(recordedWrites(stopped), silent.received());
    ASSERT_FALSE(stopped.events.empty());
    EXPECT_EQ(stopped.events.back().kind, RecordedEventKind::Close);
    const Recording done = savedRecording(1, result.err);
    EXPECT_EQ(done.header.exitStatus, 0);
    EXPECT_EQ(recordedWrites(done), quick.received());

    const std::string traced = fileContents(trace);
    for (const std::string& device : {ttyAcm(0), ttyAcm(1)}) {
      EXPECT_NE(traced.find("closed " + device), std::string::npos) << traced;
    }
    expectNoTemporaries();
    for (const fs::path& path : {talkOf(0), talkOf(1), trace}) fs::remove(path);
  }
}

}  // namespace
}  // namespace z3mq
