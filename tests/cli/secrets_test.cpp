// A Wi-Fi password and PIN code of their own in the printer, another pair in the document, through
// the client's commands, output modes and outcomes: they show only in what is meant to hold
// settings (a read document, a backup) and with --show-secrets.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "cli/secret_canaries.h"
#include "framed/codec/framed_code.h"
#include "settings/json_fields.h"
#include "sim/simulated_pty.h"
#include "sim/z3m_answers.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
namespace fs = std::filesystem;

// A Z3M's module reports its secrets in a packet of its own, which the client never asks for: the
// printer sends it unasked, in front of every answer.
Bytes z3mModuleReports() {
  ModuleInformation wifi{"ESP32 V1.0", 1, WifiModuleSettings{}};
  std::get<WifiModuleSettings>(wifi.settings).ssid = "Z3M-Laden";
  std::get<WifiModuleSettings>(wifi.settings).password = Secret(kPrinterPassword);
  ModuleInformation bluetooth{"ESP32 V1.0", 2, BluetoothModuleSettings{}};
  std::get<BluetoothModuleSettings>(bluetooth.settings).deviceName = "Z3M-Laden";
  std::get<BluetoothModuleSettings>(bluetooth.settings).pinCode = Secret(kPrinterPin);
  Bytes reports = moduleInformationResponse(wifi);
  const Bytes second = moduleInformationResponse(bluetooth);
  reports.insert(reports.end(), second.begin(), second.end());
  return reports;
}

SimOptions canaryPrinter(PrinterFamily family, const std::string& firmware) {
  SimOptions options = simOptions(family, firmware);
  options.q470.network.wifi.password = Secret(kPrinterPassword);
  options.q470.network.bluetooth.pinCode = Secret(kPrinterPin);
  if (family == PrinterFamily::Z3M) options.faults.garbage = z3mModuleReports();
  return options;
}

enum class Outcome { Success, NotKept, Vanishes, StopsReading };

struct CanaryCase {
  const char* name;
  PrinterFamily family;
  const char* firmware;  // a Q470's capability code decides which secret travels
  // "{document}" stands for the canary document, "{file}" for a file of the test's folder.
  std::vector<std::string> command;
  Outcome outcome;
  int status;
  bool printsPrinterSecrets;  // read's document on standard output
  friend void PrintTo(const CanaryCase& c, std::ostream* out) { *out << c.name; }
};

// The request that carries the document's new secret to this printer.
std::string secretWriteName(const CanaryCase& c) {
  return std::string(c.firmware).ends_with("B") ? "WriteBluetoothSettings" : "WriteWifiSettings";
}

class SecretCanary : public ClientTest, public ::testing::WithParamInterface<CanaryCase> {
 protected:
  // The printer's document with the other secrets and one more change, as a user edits it (a
  // Z3M's as it is: its documents hold no secret).
  std::string canaryDocument(const CanaryCase& c) {
    ServedPrinter printer(canaryPrinter(c.family, c.firmware));
    const ClientResult read =
        runClient(plus(deviceArguments(printer, c.family), {"read", "-o", file("read.json")}));
    EXPECT_EQ(read.status, 0) << read.err;
    Json document = Json::parse(fileContents(file("read.json")));
    if (c.family == PrinterFamily::Q470) {
      document["printing"]["Printing system"]["Print density"] = "Level3 [95%]";
      Json& network = document["network"];
      if (network.contains("WIFI Info")) network["WIFI Info"]["Password"] = kDocumentPassword;
      if (network.contains("Bluetooth Info")) network["Bluetooth Info"]["PIN-Code"] = kDocumentPin;
    }
    return writeFile("document.json", document.dump(2));
  }

  // Where the printer stops reading or vanishes: at the request that carries the new secret (the
  // last write), found from a write the printer took whole.
  void placeFault(const CanaryCase& c, const std::string& document, SimOptions& options) {
    if (c.outcome != Outcome::Vanishes && c.outcome != Outcome::StopsReading) return;
    ServedPrinter whole(options);
    const ClientResult write = runClient(
        plus(deviceArguments(whole, c.family), {"write", "--no-backup", "--no-verify", document}));
    ASSERT_EQ(write.status, 0) << write.err;
    // Every frame the client wrote up to the secret's: how many of them the printer answers, and
    // where the secret's starts.
    const Bytes received = whole.received();
    const FramedCode secretCode = secretWriteName(c) == "WriteWifiSettings"
                                      ? FramedCode::WriteWifiSettings
                                      : FramedCode::WriteBluetoothSettings;
    std::size_t answered = 0;
    std::size_t at = 0;
    for (; at < received.size(); ++at) {
      const auto frame = readFrame(std::span(received).subspan(at));
      if (!frame) continue;
      if (frame->code == secretCode) break;
      const bool write = framedCodeName(frame->code).starts_with("Write");
      answered += !write || answerIsAcknowledgement(frame->code);
      at += kFrameHeaderSize + frame->payload.size() - 1;
    }
    ASSERT_LT(at, received.size());
    if (c.outcome == Outcome::Vanishes) {
      options.faults.vanishAfter = answered;
    } else {
      options.faults.stopReadingAfter = at + kFrameHeaderSize + 3;  // inside the secret's record
    }
  }
};

TEST_P(SecretCanary, ShowsNoSecretOutsideTheSettingsFiles) {
  const CanaryCase& c = GetParam();
  const std::string document = canaryDocument(c);
  SimOptions options = canaryPrinter(c.family, c.firmware);
  if (c.outcome == Outcome::NotKept) {
    options.faults.ignoredWrites = {FramedCode::WriteWifiSettings,
                                    FramedCode::WriteBluetoothSettings};
  }
  placeFault(c, document, options);

  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    fs::remove_all(file("state"));
    fs::remove(file("out"));
    // The standalone simulator's printer: it also stops reading and vanishes when told to.
    const auto printer = startSimulatedPrinterOnPty(options);
    std::vector<std::string> arguments = deviceArguments(printer->slavePath(), c.family);
    if (c.outcome == Outcome::StopsReading) arguments = briefly(arguments);
    const bool report = c.command.front() == "report";
    const std::string trace = file(json ? "trace-json.txt" : "trace.txt");
    const std::string recording = file(json ? "recording-json.jsonl" : "recording.jsonl");
    if (!report) arguments = plus(arguments, {"--trace", trace, "--record", recording, "--redact"});
    if (json) arguments.push_back("--json");
    for (const std::string& word : c.command) {
      arguments.push_back(word == "{document}" ? document : word == "{file}" ? file("out") : word);
    }

    const ClientResult result = runClient(arguments);
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    if (c.printsPrinterSecrets) {
      EXPECT_TRUE(leaked(result.out, kPrinterSecrets)) << "read prints the document whole";
      EXPECT_EQ(leaked(result.out, {kDocumentPassword, kDocumentPin}), std::nullopt);
    } else {
      EXPECT_EQ(leaked(result.out, kAllSecrets), std::nullopt) << result.out;
    }
    EXPECT_EQ(leaked(result.err, kAllSecrets), std::nullopt) << result.err;
    if (!report) {
      EXPECT_EQ(leaked(fileContents(trace), kAllSecrets), std::nullopt) << fileContents(trace);
      const std::string recorded = fileContents(recording);
      EXPECT_NE(recorded.find("\"secrets\":\"redacted\""), std::string::npos) << recorded;
      EXPECT_EQ(leaked(recorded, kAllSecrets), std::nullopt) << recorded;
    }
    const std::string written = fileContents(file("out"));
    if (c.command.front() == "read" && !written.empty()) {
      // A settings document holds what the printer holds.
      EXPECT_TRUE(leaked(written, kPrinterSecrets)) << written;
    } else {
      EXPECT_EQ(leaked(written, kAllSecrets), std::nullopt) << written;
    }
    if (c.command.front() == "write" && c.outcome == Outcome::Success) {
      // So does the backup made before the write.
      std::string backups;
      for (const auto& entry : fs::recursive_directory_iterator(file("state"))) {
        if (entry.is_regular_file()) backups += fileContents(entry.path());
      }
      EXPECT_TRUE(c.family == PrinterFamily::Z3M || leaked(backups, kPrinterSecrets));
      EXPECT_EQ(leaked(backups, {kDocumentPassword, kDocumentPin}), std::nullopt);
    }
    if ((c.outcome == Outcome::Vanishes || c.outcome == Outcome::StopsReading) &&
        secretWriteName(c) == "WriteBluetoothSettings") {
      // The write stopped at the request that carries the new secret, and says so.
      EXPECT_NE((result.out + result.err).find(secretWriteName(c)), std::string::npos)
          << result.out << result.err;
    }
  }
}

// Q470 write and diff rows change one more setting besides the secrets, so they always write.
INSTANTIATE_TEST_SUITE_P(
    Commands, SecretCanary,
    ::testing::Values(
        CanaryCase{"Q470WifiInfo",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"info"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{
            "Q470WifiRead", PrinterFamily::Q470, "V1.00 USEW", {"read"}, Outcome::Success, 0, true},
        CanaryCase{"Q470WifiReadToFile",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"read", "-o", "{file}"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{"Q470WifiDiff",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"diff", "{document}"},
                   Outcome::Success,
                   5,
                   false},
        CanaryCase{"Q470WifiWrite",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"write", "{document}"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{"Q470WifiWriteNotKept",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"write", "{document}"},
                   Outcome::NotKept,
                   6,
                   false},
        // The Wi-Fi records go without waiting for their answers: a printer lost there is
        // found by reading back.
        CanaryCase{"Q470WifiWriteVanishes",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"write", "{document}"},
                   Outcome::Vanishes,
                   8,
                   false},
        CanaryCase{"Q470WifiWriteStopsReading",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"write", "{document}"},
                   Outcome::StopsReading,
                   7,
                   false},
        CanaryCase{"Q470WifiPrint",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"print-setting-page"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{"Q470WifiReport",
                   PrinterFamily::Q470,
                   "V1.00 USEW",
                   {"report", "-o", "{file}"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{"Q470BluetoothRead",
                   PrinterFamily::Q470,
                   "V1.00 USEB",
                   {"read"},
                   Outcome::Success,
                   0,
                   true},
        CanaryCase{"Q470BluetoothDiff",
                   PrinterFamily::Q470,
                   "V1.00 USEB",
                   {"diff", "{document}"},
                   Outcome::Success,
                   5,
                   false},
        CanaryCase{"Q470BluetoothWrite",
                   PrinterFamily::Q470,
                   "V1.00 USEB",
                   {"write", "{document}"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{"Q470BluetoothWriteNotKept",
                   PrinterFamily::Q470,
                   "V1.00 USEB",
                   {"write", "{document}"},
                   Outcome::NotKept,
                   6,
                   false},
        CanaryCase{"Q470BluetoothWriteVanishes",
                   PrinterFamily::Q470,
                   "V1.00 USEB",
                   {"write", "{document}"},
                   Outcome::Vanishes,
                   8,
                   false},
        CanaryCase{"Q470BluetoothWriteStopsReading",
                   PrinterFamily::Q470,
                   "V1.00 USEB",
                   {"write", "{document}"},
                   Outcome::StopsReading,
                   1,
                   false},
        CanaryCase{"Q470BluetoothReport",
                   PrinterFamily::Q470,
                   "V1.00 USEB",
                   {"report", "-o", "{file}"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{"Z3mInfo", PrinterFamily::Z3M, "", {"info"}, Outcome::Success, 0, false},
        CanaryCase{"Z3mRead", PrinterFamily::Z3M, "", {"read"}, Outcome::Success, 0, false},
        CanaryCase{"Z3mWrite",
                   PrinterFamily::Z3M,
                   "",
                   {"write", "--force", "{document}"},
                   Outcome::Success,
                   0,
                   false},
        CanaryCase{"Z3mReport",
                   PrinterFamily::Z3M,
                   "",
                   {"report", "-o", "{file}"},
                   Outcome::Success,
                   0,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked for, write and diff list the secrets that differ as they are.
TEST_F(ClientTest, ShowSecretsListsTheSecretsThatDiffer) {
  const SimOptions options = canaryPrinter(PrinterFamily::Q470, "V1.00 USEW");
  ServedPrinter printer(options);
  const ClientResult read =
      runClient(plus(deviceArguments(printer, PrinterFamily::Q470), {"read"}));
  ASSERT_EQ(read.status, 0) << read.err;
  Json document = Json::parse(read.out);
  document["network"]["WIFI Info"]["Password"] = kDocumentPassword;
  const std::string path = writeFile("document.json", document.dump());

  const ClientResult masked =
      runClient(plus(deviceArguments(printer, PrinterFamily::Q470), {"diff", path}));
  EXPECT_EQ(masked.status, 5) << masked.err;
  EXPECT_NE(masked.out.find("Network / WIFI Info / Password: ******** → ******** (changed)"),
            std::string::npos)
      << masked.out;
  for (const bool json : {false, true}) {
    std::vector<std::string> arguments =
        plus(deviceArguments(printer, PrinterFamily::Q470), {"--show-secrets", "diff", path});
    if (json) arguments.push_back("--json");
    const ClientResult shown = runClient(arguments);
    EXPECT_EQ(shown.status, 5) << shown.err;
    EXPECT_NE(shown.out.find(kPrinterPassword), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(kDocumentPassword), std::string::npos) << shown.out;
  }
}

// Options that would do nothing with a command are refused before a printer is touched.
TEST_F(ClientTest, OptionsThatDoNothingWithTheCommandAreRefused) {
  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"--record", file("r.jsonl"), "report", "-o", file("report")},
        {"--trace", file("trace.txt"), "report", "-o", file("report")},
        {"--show-secrets", "info"},
        {"--show-secrets", "read"}}) {
    const ClientResult result =
        runClient(plus(deviceArguments(printer, PrinterFamily::Q470), command));
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_FALSE(fs::exists(file("report")));
  }
  EXPECT_TRUE(printer.received().empty());
}

// A recording that holds the secrets says so in its header, and the client warns when it makes
// one.
TEST_F(ClientTest, ARecordingWithSecretsSaysSoAndIsWarnedOf) {
  ServedPrinter printer(canaryPrinter(PrinterFamily::Q470, "V1.00 USEW"));
  const ClientResult result = runClient(
      plus(deviceArguments(printer, PrinterFamily::Q470), {"--record", file("r.jsonl"), "read"}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("warning: the recording will hold the Wi-Fi password and PIN code"),
            std::string::npos)
      << result.err;
  const std::string recorded = fileContents(file("r.jsonl"));
  EXPECT_NE(recorded.substr(0, recorded.find('\n')).find("\"secrets\":\"present\""),
            std::string::npos)
      << recorded;
  EXPECT_TRUE(leaked(recorded, {kPrinterPassword}));
}

}  // namespace
}  // namespace z3mq
