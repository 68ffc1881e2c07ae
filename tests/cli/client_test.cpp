// The built client against a simulated printer on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "cli/printer_commands.h"
#include "cli/served_printer.h"
#include "codec/text.h"
#include "framed/codec/frame.h"
#include "framed/codec/network_capability.h"
#include "framed/codec/print_settings_encode.h"
#include "legacy/codec/packet.h"
#include "legacy/codec/requests.h"
#include "settings/json_fields.h"
#include "settings/z3m_document.h"
#include "sim/q470_settings_cases.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

struct ReadCase {
  const char* name;
  PrinterFamily family;
  const char* firmware;
  friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

class ClientRead : public ClientTest, public ::testing::WithParamInterface<ReadCase> {};

// Reads the printer twice, with --json info for its identity and with read for the whole document,
// then checks both against the simulator's own state, so a value the client mixed up between
// answers shows as a mismatch.
TEST_P(ClientRead, InfoAndReadGiveWhatThePrinterHolds) {
  const ReadCase& c = GetParam();
  // Hand-set values differ from a fresh printer's, so a client falling back to defaults is caught.
  ServedPrinter printer(configuredOptions(c.family, c.firmware, LinkKind::SerialEmulate));

  const ClientResult info = runClient(plus(deviceArguments(printer, c.family), {"--json", "info"}));
  ASSERT_EQ(info.status, 0) << info.err;
  const Json identity = Json::parse(info.out);
  const ClientResult read = runClient(plus(deviceArguments(printer, c.family), {"read"}));
  ASSERT_EQ(read.status, 0) << read.err;
  const Json document = Json::parse(read.out);
  // Both commands must report the identity of one printer the same way.
  EXPECT_EQ(document["identity"], identity);

  // Every identity field by name, each with its own value: a field filled from another
  // answer fails here.
  const SettingsToWrite settings = settingsToWrite(document);
  // Filled only in the Z3M branch of the inspect callback, so the text check at the end runs only
  // for that family.
  std::optional<FontVersions> z3mFonts;
  printer.inspect([&](const SimulatedPrinter& sim) {
    if (c.family == PrinterFamily::Z3M) {
      const PrinterInformation& held = sim.z3m().identity;
      EXPECT_EQ(identity, (Json{{"modelName", held.modelName},
                                {"firmwareVersion", held.firmwareVersion},
                                {"updateDate", held.updateDate},
                                {"serialNumber", held.serialNumber},
                                {"partition", held.partition},
                                {"fontVersionSingleByte", *held.fontVersions->singleByte},
                                {"fontVersionDoubleByte", *held.fontVersions->doubleByte}}));
      // The menu is checked both as decoded selections and as the raw block, so a block that
      // decodes the same but differs in any byte still fails.
      EXPECT_EQ(settings.z3m.selections, decodeMenuBlock(sim.z3m().menu));
      EXPECT_EQ(settings.z3m.block, sim.z3m().menu);
      z3mFonts = held.fontVersions;
      return;
    }
    // "V1.00 USEW" gives "USEW", with the six characters "V1.00 " dropped. Only Q470 gets here,
    // since the Z3M branch returns first and its empty firmware would make substr throw.
    const std::string code = std::string(c.firmware).substr(6);
    const Q470Identity& held = sim.q470().identity;
    EXPECT_EQ(identity, (Json{{"modelName", held.modelName},
                              {"firmwareVersion", held.firmwareVersion},
                              {"fontVersion", held.fontVersion},
                              {"serialNumber", held.serialNumber},
                              {"capabilityCode", code}}));
    // Which network groups the document holds follows from the capability code alone.
    EXPECT_EQ(settings.q470.networkGroups, networkGroupsOf(code));
    // Print and network settings are compared as the write requests they encode to, so two
    // documents that put out the same bytes count as equal.
    EXPECT_EQ(printSettingsWriteRequests(settings.q470.printing).requests,
              printSettingsWriteRequests(sim.q470().printSettings).requests);
    EXPECT_EQ(networkWriteRequests(code, settings.q470.network),
              networkWriteRequests(code, sim.q470().network));
  });
  // Only Z3M has two font versions to check in the plain info text.
  if (!z3mFonts) return;
  // The panel's lines name each font version by its own value.
  const ClientResult lines = runClient(plus(deviceArguments(printer, c.family), {"info"}));
  // Both versions must appear in this order on consecutive lines, so swapped values fail.
  EXPECT_NE(lines.out.find("Font Version Single Byte: " + *z3mFonts->singleByte +
                           "\nDouble Byte: " + *z3mFonts->doubleByte + "\n"),
            std::string::npos)
      << lines.out;
}

// Each case's name also becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Printers, ClientRead,
    ::testing::Values(ReadCase{"Q470Ethernet", PrinterFamily::Q470, "V1.00 USE"},
                      ReadCase{"Q470EthernetWifi", PrinterFamily::Q470, "V1.00 USEW"},
                      ReadCase{"Q470EthernetBluetooth", PrinterFamily::Q470, "V1.00 USEB"},
                      ReadCase{"Q470Wifi", PrinterFamily::Q470, "V1.00 USSW"},
                      ReadCase{"Q470Bluetooth", PrinterFamily::Q470, "V1.00 USSB"},
                      ReadCase{"Q470NoNetwork", PrinterFamily::Q470, "V1.00 USS"},
                      ReadCase{"Z3m", PrinterFamily::Z3M, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// deviceArguments turns ActualUsb into --link usb and every other kind into --link cdc.
struct RoundTripCase {
  const char* name;
  PrinterFamily family;
  const char* firmware;
  LinkKind linkKind;
  friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }
};

class ClientRoundTrip : public ClientTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Settings saved from one printer and written to the next: after reading what the second
// printer holds, it gets exactly the window's requests and ends up holding the first one's
// settings.
TEST_P(ClientRoundTrip, WritesTheWindowsBytesToTheNextPrinter) {
  const RoundTripCase& c = GetParam();
  // Source and target share firmware and link, so every group in the saved file exists on the
  // target, which starts from fresh values.
  ServedPrinter source(configuredOptions(c.family, c.firmware, c.linkKind));
  ServedPrinter target(simOptions(c.family, c.firmware, c.linkKind));
  const std::string saved = file("settings.json");

  const ClientResult read =
      runClient(plus(deviceArguments(source, c.family, c.linkKind), {"read", "-o", saved}));
  ASSERT_EQ(read.status, 0) << read.err;
  const ClientResult readTarget =
      runClient(plus(deviceArguments(target, c.family, c.linkKind), {"read"}));
  ASSERT_EQ(readTarget.status, 0) << readTarget.err;
  // What one read of the target put on the wire; the write run is expected to send the same chain
  // before it writes.
  const Bytes readChain = target.received();
  const ClientResult write = runClient(
      plus(deviceArguments(target, c.family, c.linkKind), {"write", "--no-verify", saved}));
  ASSERT_EQ(write.status, 0) << write.err;

  // Expected traffic is the chain from the read run, the same chain again from the write run, then
  // the writes built from the source's state.
  Bytes expected = readChain;
  expected.insert(expected.end(), readChain.begin(), readChain.end());
  source.inspect([&](const SimulatedPrinter& sim) {
    Bytes writes;
    // Z3M writes its menu block in one request followed by a reset; Q470 writes its print
    // settings, then the network groups of its code, all framed for the link kind.
    if (c.family == PrinterFamily::Z3M) {
      writes = menuWriteRequest(sim.z3m().menu).bytes;
      const Bytes reset = resetRequest().bytes;
      writes.insert(writes.end(), reset.begin(), reset.end());
    } else {
      std::vector<FramedRequest> requests =
          printSettingsWriteRequests(sim.q470().printSettings).requests;
      const std::string code = std::string(c.firmware).substr(6);
      for (const FramedRequest& request : networkWriteRequests(code, sim.q470().network)) {
        requests.push_back(request);
      }
      writes = frames(c.linkKind, requests);
    }
    expected.insert(expected.end(), writes.begin(), writes.end());
  });
  // Waits for at least as many bytes as expected, so a write still on the wire does not fail the
  // comparison.
  EXPECT_TRUE(target.waitForBytes(expected.size()));
  EXPECT_EQ(target.received(), expected);
  if (c.family == PrinterFamily::Z3M) {
    // The Z3M client echoes the printer's confirmation lines before its own summary.
    EXPECT_NE(write.out.find("The MENU setting completed successfully.\nReset Printer Device\n"
                             "wrote the menu settings to Z3M-P SN "),
              std::string::npos)
        << write.out;
    // Besides the bytes, the target's state must now hold the source's menu.
    source.inspect([&](const SimulatedPrinter& from) {
      target.inspect(
          [&](const SimulatedPrinter& to) { EXPECT_EQ(to.z3m().menu, from.z3m().menu); });
    });
  }
}

INSTANTIATE_TEST_SUITE_P(
    Printers, ClientRoundTrip,
    ::testing::Values(RoundTripCase{"Q470EthernetWifiCdc", PrinterFamily::Q470, "V1.00 USEW",
                                    LinkKind::SerialEmulate},
                      RoundTripCase{"Q470BluetoothPrinterClass", PrinterFamily::Q470, "V1.00 USSB",
                                    LinkKind::ActualUsb},
                      RoundTripCase{"Z3mCdc", PrinterFamily::Z3M, "", LinkKind::SerialEmulate}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid document for every group, then changed by a row.
Json q470Document() {
  // With all three network groups set, the document is valid for any code; the failure cases then
  // change one value in it.
  Q470Document document;
  document.networkGroups = {true, true, true};
  return q470DocumentJson(document);
}

std::string z3mDocument() {
  Z3mDocument document;
  document.menu = defaultMenuSelections();
  return z3mDocumentJson(document).dump();
}

// What the printer may have received after a failed run: no byte, bytes but no write, or any
// bytes.
enum class Sent { Nothing, ReadsOnly, Something };

// A command line that cannot run is refused in words a person reads, before any printer is
// looked for; --help ends with the exit codes.
TEST(ClientUsage, IsRefusedInWords) {
  // 2 marks a usage error and 4 a device that cannot be opened.
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  for (const Case& c : {
           // -1 for --settle and 0 for --timeout are each one below the allowed minimum.
           Case{{"--settle", "-1", "list"},
                2,
                "--settle: -1 is too small; give 0 or more (milliseconds)\n"},
           Case{{"--timeout", "0", "info"},
                2,
                "--timeout: 0 is too small; give 1 or more (milliseconds)\n"},
           Case{{"--timeout", "2s", "info"},
                2,
                "--timeout: \"2s\" is not a whole number of milliseconds\n"},
           Case{{"--device", "/dev/ttyACM9", "--family", "q471", "info"},
                2,
                "--family: q471 not in {q470,z3m}\n"},
           // No family could make a missing node open: that is said first.
           Case{{"--device", "/dev/ttyACM9", "info"},
                4,
                "z3mq: cannot open /dev/ttyACM9: No such file or directory"},
       }) {
    // No printer is served here, so these runs show the refusal comes before any device is
    // reached.
    const ClientResult result = runClient(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // --help needs no device; of its exit status table, the first row and the 130 row are checked.
  const ClientResult help = runClient({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status:\n  0    success\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("  130  interrupted"), std::string::npos) << help.out;
}

// fault edits the simulator's options, document builds the file for write, command follows the
// device arguments, and sent says what the printer may have received.
struct FailureCase {
  const char* name;
  PrinterFamily family;
  void (*fault)(SimOptions&);
  std::string (*document)();  // the settings file for write, or nullptr
  std::vector<std::string> command;
  int status;
  const char* message;  // part of stderr
  Sent sent;
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class ClientFailure : public ClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ClientFailure, EndsWithItsExitCodeAndMessage) {
  const FailureCase& c = GetParam();
  SimOptions options = simOptions(c.family);
  if (c.fault != nullptr) c.fault(options);
  ServedPrinter printer(options);
  // 300 ms keeps silent cases short and is the figure the expected messages quote.
  std::vector<std::string> arguments =
      plus(deviceArguments(printer, c.family, LinkKind::SerialEmulate, "300"), c.command);
  // The path goes after the command words, so it becomes write's last argument; writeFile puts it
  // in the test's own folder.
  if (c.document != nullptr) arguments.push_back(writeFile("settings.json", c.document()));

  const ClientResult result = runClient(arguments);
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  switch (c.sent) {
    case Sent::Nothing:
      EXPECT_TRUE(printer.received().empty());
      break;
    case Sent::ReadsOnly:
      EXPECT_FALSE(printer.received().empty());
      printer.inspect([](const SimulatedPrinter& sim) {
        // No event in the simulator's log may start with Write, so a value refused after reading
        // never reached the printer.
        for (const SimEvent& event : sim.events()) EXPECT_FALSE(event.text.starts_with("Write"));
      });
      break;
    case Sent::Something:
      EXPECT_FALSE(printer.received().empty());
      break;
  }
}

// Assigning through a json_pointer replaces the value there or creates it with its parents; the
// dump is indented by two so each key sits on its own line.
std::string changed(Json document, const char* pointer, Json value) {
  document[Json::json_pointer(pointer)] = std::move(value);
  return document.dump(2);
}

// Exit 1 marks a printer that was silent or refused, 3 a value refused after the printer was read,
// and 2 a command line or file refused before any byte, except the missing-group case, which must
// read the printer's code first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientFailure,
    ::testing::Values(
        FailureCase{"SilentQ470",
                    PrinterFamily::Q470,
                    [](SimOptions& o) { o.faults.muteAll = true; },
                    nullptr,
                    {"info"},
                    1,
                    "no answer to ReadModelName within 300 ms",
                    Sent::Something},
        FailureCase{"SilentZ3m",
                    PrinterFamily::Z3M,
                    [](SimOptions& o) { o.faults.muteAll = true; },
                    nullptr,
                    {"read"},
                    1,
                    "no answer to the information request within 300 ms",
                    Sent::Something},
        FailureCase{"ChainStopsHalfway",
                    PrinterFamily::Q470,
                    [](SimOptions& o) { o.faults.mutedCodes.insert(FramedCode::ReadBlackMark); },
                    nullptr,
                    {"read"},
                    1,
                    "no answer to ReadBlackMark",
                    Sent::Something},
        FailureCase{"MissingAcknowledgement",
                    PrinterFamily::Q470,
                    [](SimOptions& o) { o.faults.mutedCodes.insert(FramedCode::WriteBaudRate); },
                    [] { return q470Document().dump(); },
                    {"write", "--force"},
                    1,
                    "no acknowledgement came within 300 ms for WriteBaudRate; whether the "
                    "printer kept them is unknown",
                    Sent::Something},
        FailureCase{"Z3mRefusesTheWrite",
                    PrinterFamily::Z3M,
                    [](SimOptions& o) { o.faults.refuseWrites = true; },
                    z3mDocument,
                    {"write", "--force"},
                    1,
                    "Failed to write!!",
                    Sent::Something},
        FailureCase{"Z3mModuleNotReady",
                    PrinterFamily::Z3M,
                    [](SimOptions& o) {
                      // The simulator is given this information response, built with the identity
                      // subcode, as extra output, and the client is expected to report it with the
                      // message below.
                      o.faults.garbage = buildLegacyPacket(kLegacyInformationResponseCommand,
                                                           Bytes{kLegacyIdentitySubCode, 0x15});
                    },
                    nullptr,
                    {"info"},
                    1,
                    "ESP32 Module not ready",
                    Sent::Something},
        FailureCase{"UnknownCommand",
                    PrinterFamily::Q470,
                    nullptr,
                    nullptr,
                    {"erase"},
                    2,
                    "unknown command \"erase\"; the commands are: list, info, read, write, diff, "
                    "backups, print-setting-page, print-ascii, monitor, doctor or report",
                    Sent::Nothing},
        FailureCase{"CorruptFile",
                    PrinterFamily::Q470,
                    nullptr,
                    [] { return std::string("{\"family\": \"q470\", \"printing\": {"); },
                    {"write"},
                    2,
                    "not a JSON document",
                    Sent::Nothing},
        FailureCase{"OtherFamily",
                    PrinterFamily::Q470,
                    nullptr,
                    z3mDocument,
                    {"write"},
                    2,
                    "this document is for family Z3M; the printer is Q470",
                    Sent::Nothing},
        FailureCase{"FamilyEditedToMatchThePrinter",
                    PrinterFamily::Z3M,
                    nullptr,
                    [] { return changed(q470Document(), "/family", "z3m"); },
                    {"write"},
                    2,
                    "family: this document holds Q470 settings but says \"z3m\"",
                    Sent::Nothing},
        // JSON readers keep one of the two silently: the one meant might not be it.
        FailureCase{"KeyGivenTwice",
                    PrinterFamily::Q470,
                    nullptr,
                    [] {
                      // The text is edited rather than the Json value, which cannot hold one key
                      // twice; the copy goes just before the first occurrence, and insert throws
                      // if find found none.
                      std::string text = q470Document().dump(2);
                      const std::size_t line = text.find("\"Print density\"");
                      return text.insert(line, "\"Print density\": \"Level8 [120%]\", ");
                    },
                    {"write"},
                    2,
                    "the key \"Print density\" is given twice in printing.Printing system",
                    Sent::Nothing},
        FailureCase{"MisspeltKey",
                    PrinterFamily::Q470,
                    nullptr,
                    [] {
                      // Only one letter's case differs from the real key, which the client is
                      // expected to suggest.
                      return changed(q470Document(), "/printing/Printing system/Print Density",
                                     "Level6 [110%]");
                    },
                    {"write"},
                    2,
                    "printing.Printing system.Print Density: unknown key; did you mean "
                    "\"Print density\"?",
                    Sent::Nothing},
        FailureCase{
            "UnknownItem",
            PrinterFamily::Q470,
            nullptr,
            [] { return changed(q470Document(), "/printing/Serial Settings/Baudrate", "1"); },
            {"write"},
            2,
            "printing.Serial Settings.Baudrate: unknown item \"1\"",
            Sent::Nothing},
        FailureCase{"BlackMarkOutOfRange",
                    PrinterFamily::Q470,
                    nullptr,
                    [] {
                      // 49 is one below the 50 mm minimum that the message quotes; the mode is set
                      // to Enable alongside it.
                      Json document = q470Document();
                      document["printing"]["Black Mark"]["Black Mark Mode"] = "Enable";
                      document["printing"]["Black Mark"]["Black Mark Length"] = 49;
                      return document.dump();
                    },
                    {"write"},
                    3,
                    "printing.Black Mark.Black Mark Length (50 to 500 mm): Check the range 50 ~ "
                    "500mm",
                    Sent::ReadsOnly},
        FailureCase{
            "ShortPassword",
            PrinterFamily::Q470,
            nullptr,
            [] { return changed(q470Document(), "/network/WIFI Info/Password", "1234567"); },
            {"write"},
            3,
            "network.WIFI Info.Password (8 to 63 characters): Please check the number of "
            "characters in the Password",
            Sent::ReadsOnly},
        FailureCase{"TextTheCodePageCannotHold",
                    PrinterFamily::Q470,
                    nullptr,
                    [] { return changed(q470Document(), "/network/WIFI Info/SSID", "Lager 😀"); },
                    {"write"},
                    3,
                    "The SSID contains a character that code page CP949 cannot hold",
                    Sent::ReadsOnly},
        FailureCase{
            "HangulUnderAnotherCodePage",
            PrinterFamily::Q470,
            nullptr,
            [] { return changed(q470Document(), "/network/WIFI Info/Password", "비밀번호1234"); },
            {"--codepage", "CP1252", "write"},
            3,
            "The Password contains a character that code page CP1252 cannot hold",
            Sent::ReadsOnly},
        // No edit control can hold a control character: refused in every printer text before
        // the printer is even opened.
        FailureCase{
            "NulInTheSsid",
            PrinterFamily::Q470,
            nullptr,
            [] { return changed(q470Document(), "/network/WIFI Info/SSID", std::string(1, '\0')); },
            {"write"},
            2,
            "network.WIFI Info.SSID: holds the control character U+0000",
            Sent::Nothing},
        FailureCase{
            "DeleteInThePassword",
            PrinterFamily::Q470,
            nullptr,
            [] { return changed(q470Document(), "/network/WIFI Info/Password", "geheim123\x7f"); },
            {"write"},
            2,
            "network.WIFI Info.Password: holds the control character U+007F",
            Sent::Nothing},
        FailureCase{"UnitSeparatorInTheDeviceName",
                    PrinterFamily::Q470,
                    nullptr,
                    [] {
                      return changed(q470Document(), "/network/Bluetooth Info/Device name",
                                     "Kasse\x1f");
                    },
                    {"write"},
                    2,
                    "network.Bluetooth Info.Device name: holds the control character U+001F",
                    Sent::Nothing},
        FailureCase{
            "LineFeedInThePinCode",
            PrinterFamily::Q470,
            nullptr,
            [] { return changed(q470Document(), "/network/Bluetooth Info/PIN-Code", "47\n11"); },
            {"write"},
            2,
            "network.Bluetooth Info.PIN-Code: holds the control character U+000A",
            Sent::Nothing},
        FailureCase{"UnknownCodePage",
                    PrinterFamily::Q470,
                    nullptr,
                    nullptr,
                    {"--codepage", "NO-SUCH-PAGE", "info"},
                    2,
                    "unknown code page 'NO-SUCH-PAGE'",
                    Sent::Nothing},
        FailureCase{"KeyInTheWrongCase",
                    PrinterFamily::Q470,
                    nullptr,
                    [] {
                      // The real key is removed and its lowercase form added, so the document
                      // lacks SSID and holds an unknown key.
                      Json document = q470Document();
                      document["network"]["WIFI Info"].erase("SSID");
                      document["network"]["WIFI Info"]["ssid"] = "Lager";
                      return document.dump();
                    },
                    {"write"},
                    2,
                    "network.WIFI Info.ssid: unknown key; did you mean \"SSID\"?",
                    Sent::Nothing},
        FailureCase{
            "LocalPortOtherThanTheFixedOne",
            PrinterFamily::Q470,
            nullptr,
            [] { return changed(q470Document(), "/network/Ethernet Info/Local Port", 9101); },
            {"write"},
            2,
            "network.Ethernet Info.Local Port: 9101 cannot be written; the printers' "
            "local port is fixed at 9100",
            Sent::Nothing},
        FailureCase{"GroupThePrinterHasIsMissing",
                    PrinterFamily::Q470,
                    nullptr,
                    [] {
                      // The default firmware from simOptions is "V1.00 USEW", whose code includes
                      // Wi-Fi, so the missing group can be refused only after that code is read.
                      Json document = q470Document();
                      document["network"].erase("WIFI Info");
                      return document.dump();
                    },
                    {"write"},
                    2,
                    "network.WIFI Info: missing; this printer (USEW) has it",
                    Sent::ReadsOnly}),
    [](const auto& info) { return std::string(info.param.name); });

// Each family passes over the other's requests: silence from a printer of a family the user named
// suggests the other one.
TEST_F(ClientTest, SilenceFromTheFamilyGivenSuggestsTheOther) {
  // Each printer is named as the other family, and the hint must name its real one.
  for (const auto& [actual, given, hint] :
       {std::tuple{PrinterFamily::Q470, PrinterFamily::Z3M, "try --family q470"},
        std::tuple{PrinterFamily::Z3M, PrinterFamily::Q470, "try --family z3m"}}) {
    ServedPrinter printer(simOptions(actual));
    // briefly cuts the wait to 300 ms, so each silent exchange ends quickly.
    const ClientResult info = runClient(plus(briefly(deviceArguments(printer, given)), {"info"}));
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.err.find(hint), std::string::npos) << info.err;
  }
  // A printer that answered up to ReadBlackMark has shown the family was right, so its later
  // silence must not bring the family hint.
  SimOptions silent = simOptions(PrinterFamily::Q470);
  silent.faults.mutedCodes.insert(FramedCode::ReadBlackMark);
  ServedPrinter halfway(silent);
  const ClientResult read =
      runClient(plus(briefly(deviceArguments(halfway, PrinterFamily::Q470)), {"read"}));
  EXPECT_EQ(read.status, 1);
  EXPECT_EQ(read.err.find("--family"), std::string::npos) << "it did answer: " << read.err;
}

// With --json a script reads every outcome from standard output in one format.
TEST_F(ClientTest, WithJsonErrorsAreJsonOnStandardOutput) {
  SimOptions silent = simOptions(PrinterFamily::Q470);
  silent.faults.muteAll = true;
  ServedPrinter printer(silent);
  const std::vector<std::string> device = briefly(deviceArguments(printer, PrinterFamily::Q470));
  // A misspelt group name, added as an empty object beside the real group.
  const std::string typo =
      writeFile("typo.json", changed(q470Document(), "/printing/Font sytem", Json::object()));
  struct Case {
    std::vector<std::string> command;
    int exitCode;
    const char* error;
    bool namesDevice;
  };
  // file("") is the test's folder itself, so write is given a directory; only the silent printer's
  // error carries a device field.
  for (const Case& c : {Case{{"info"}, 1, "no answer to ReadModelName", true},
                        Case{{"write", typo}, 2, "did you mean \"Font system\"?", false},
                        Case{{"erase"}, 2, "unknown command \"erase\"", false},
                        Case{{"write", file("")}, 2, "is a directory", false}}) {
    // --json goes after the device arguments and before the command.
    const ClientResult result = runClient(plus(plus(device, {"--json"}), c.command));
    EXPECT_EQ(result.status, c.exitCode);
    // Parsing without exceptions gives a discarded value on bad text, which is no object, so the
    // assertion shows the raw output.
    const Json error = Json::parse(result.out, nullptr, false);
    ASSERT_TRUE(error.is_object()) << result.out;
    EXPECT_EQ(error["exitCode"], c.exitCode);
    EXPECT_NE(error["error"].get<std::string>().find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.contains("device"), c.namesDevice) << error;
  }
}

// Family and link in upper case must be accepted; --timeout 0 is refused with status 2 before the
// printer gets a byte, and the same line without it succeeds.
TEST_F(ClientTest, OptionsTakeAnyCaseButNoTimeToAnswer) {
  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  const std::vector<std::string> device{"--device", printer.path(), "--family", "Q470",
                                        "--link",   "CDC",          "--settle", "0"};
  const ClientResult none = runClient(plus(device, {"--timeout", "0", "info"}));
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("--timeout"), std::string::npos) << none.err;
  EXPECT_TRUE(printer.received().empty());
  const ClientResult upper = runClient(plus(device, {"info"}));
  EXPECT_EQ(upper.status, 0) << upper.err;
}

// A node named by hand is the one the doctor probes, not whatever discovery finds.
TEST_F(ClientTest, DoctorProbesTheDeviceGiven) {
  // Two printers are served, and doctor must report on the one named by --device.
  ServedPrinter answering(simOptions(PrinterFamily::Q470));
  SimOptions silent = simOptions(PrinterFamily::Q470);
  silent.faults.muteAll = true;
  ServedPrinter mute(silent);
  const ClientResult ok =
      runClient(plus(deviceArguments(answering, PrinterFamily::Q470), {"doctor"}));
  EXPECT_EQ(ok.status, 0) << ok.err;
  // rfind from position 0 gives 0 only when the output starts with the path, so the first line is
  // about that node.
  EXPECT_EQ(ok.out.rfind(answering.path() + ": answered (Model Name", 0), 0U) << ok.out;
  const ClientResult none =
      runClient(plus(briefly(deviceArguments(mute, PrinterFamily::Q470)), {"--json", "doctor"}));
  // A silent printer makes doctor end with 4, and its JSON report names the node and the reason.
  EXPECT_EQ(none.status, 4);
  const Json report = Json::parse(none.out);
  EXPECT_EQ(report["device"], mute.path());
  EXPECT_EQ(report["answered"], false);
  EXPECT_NE(report["detail"].get<std::string>().find("no answer to ReadModelName"),
            std::string::npos)
      << report;
}

// Only a character device is a printer: a file given by mistake keeps every byte it had.
TEST_F(ClientTest, ANodeThatIsNoDeviceIsNeverWritten) {
  const std::string victim = writeFile("victim.json", "{}\n");
  // A regular file and the test's folder are each given as --device.
  for (const std::string& path : {victim, file("")}) {
    const ClientResult result =
        runClient({"--device", path, "--family", "q470", "--settle", "0", "--json", "info"});
    // Both end with 4, with a message on standard error and a JSON error on standard output.
    EXPECT_EQ(result.status, 4);
    EXPECT_NE(result.err.find("not a printer's device node"), std::string::npos) << result.err;
    EXPECT_EQ(Json::parse(result.out)["exitCode"], 4) << result.out;
  }
  // The file still holds exactly its three bytes, so the client wrote nothing to it.
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}\n");
}

TEST_F(ClientTest, APrinterThatCannotBeOpenedEndsWithExitCode4) {
  const ClientResult missing =
      runClient({"--device", file("ttyACM9"), "--family", "q470", "--settle", "0", "info"});
  EXPECT_EQ(missing.status, 4);
  EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;

  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  // Takes, without blocking, the exclusive lock the busy client runs into; the assert makes sure
  // the lock is really held.
  const UniqueFd holder(::open(printer.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
  const ClientResult busy =
      runClient(plus(deviceArguments(printer, PrinterFamily::Q470), {"info"}));
  EXPECT_EQ(busy.status, 4);
  EXPECT_NE(busy.err.find("in use by another program"), std::string::npos) << busy.err;
  // The locked printer got no byte.
  EXPECT_TRUE(printer.received().empty());
}

TEST_F(ClientTest, ListingWithoutPrinterSaysSoOnStandardError) {
  const ClientResult text = runClient({"list"});
  // Any output means discovery found a real printer on this machine, and the test is skipped then.
  if (!text.out.empty()) GTEST_SKIP() << "a real printer is attached";
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.err.find("no printer found"), std::string::npos) << text.err;
  const ClientResult json = runClient({"--json", "list"});
  EXPECT_EQ(json.status, 0);
  // With --json no printer is an empty array on standard output, while the note still goes to
  // standard error.
  EXPECT_EQ(Json::parse(json.out), Json::array());
  EXPECT_NE(json.err.find("no printer found"), std::string::npos) << json.err;
}

TEST_F(ClientTest, WithoutDiscoveredPrinterEndsWithExitCode4) {
  const ClientResult result = runClient({"--settle", "0", "info"});
  // Without --device the client discovers; status 0 means a real printer answered, so the test is
  // skipped.
  if (result.status == 0) GTEST_SKIP() << "a real printer is attached";
  EXPECT_EQ(result.status, 4);
  EXPECT_NE(result.err.find("no printer found"), std::string::npos) << result.err;
}

class ClientPrint : public ClientTest, public ::testing::WithParamInterface<PrinterFamily> {};

TEST_P(ClientPrint, PrintsTheTestLineAndTheSettingPage) {
  ServedPrinter printer(simOptions(GetParam()));
  const ClientResult ascii = runClient(plus(deviceArguments(printer, GetParam()), {"print-ascii"}));
  EXPECT_EQ(ascii.status, 0) << ascii.err;
  const auto line = asciiTestLine();
  // std::equal over both ranges also needs equal lengths, so the printed output must be exactly
  // the test line.
  EXPECT_TRUE(printer.waitUntil([&](const SimulatedPrinter& sim) {
    return std::equal(line.begin(), line.end(), sim.printedOutput().begin(),
                      sim.printedOutput().end());
  }));
  const ClientResult page =
      runClient(plus(deviceArguments(printer, GetParam()), {"print-setting-page"}));
  EXPECT_EQ(page.status, 0) << page.err;
  // The setting page is recognized by an event in the simulator's log, not by printed bytes.
  EXPECT_TRUE(printer.waitUntil([](const SimulatedPrinter& sim) {
    return std::any_of(sim.events().begin(), sim.events().end(), [](const SimEvent& event) {
      return event.kind == SimEventKind::SettingPagePrinted;
    });
  }));
}

INSTANTIATE_TEST_SUITE_P(Families, ClientPrint,
                         ::testing::Values(PrinterFamily::Q470, PrinterFamily::Z3M),
                         [](const auto& info) {
                           return info.param == PrinterFamily::Q470 ? "Q470" : "Z3m";
                         });

// An answer to another request, a late or a stray one, arrives before each awaited answer.
TEST_F(ClientTest, AnAnswerToAnotherRequestIsNotTakenForTheOneAwaited) {
  SimOptions options = simOptions(PrinterFamily::Q470);
  // A framed ReadBlackMark answer; the client must tell each answer by the request it belongs to,
  // not by arrival order.
  options.faults.garbage =
      buildFrame(LinkKind::SerialEmulate, FramedCode::ReadBlackMark, Bytes{0x01});
  ServedPrinter printer(options);
  const ClientResult info =
      runClient(plus(deviceArguments(printer, PrinterFamily::Q470), {"--json", "info"}));
  ASSERT_EQ(info.status, 0) << info.err;
  const Json identity = Json::parse(info.out);
  // Both fields must come from the simulator's identity, not from the stray frame.
  EXPECT_EQ(identity["modelName"], options.q470.identity.modelName);
  EXPECT_EQ(identity["serialNumber"], options.q470.identity.serialNumber);
}

// The trace names each request with its code, shows the bytes sent in hex and decodes each answer.
TEST_F(ClientTest, TraceNamesAndDecodesEveryMessage) {
  ServedPrinter printer(simOptions(PrinterFamily::Q470, "V1.00 USEW"));
  const std::string trace = file("trace.txt");
  const ClientResult result =
      runClient(plus(deviceArguments(printer, PrinterFamily::Q470), {"--trace", trace, "info"}));
  ASSERT_EQ(result.status, 0) << result.err;
  std::ifstream in(trace);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each line is matched as a substring anywhere in the file, so order and other lines do not
  // matter.
  for (const char* expected :
       {"--> ReadModelName (0103)\n", "13 bytes: 1B 1B 45 02 02 01 03 00 00 00 00 0D BF\n",
        "<-- ReadModelName (0103) answer: \"Q470\"\n",
        "<-- ReadFirmwareVersion (0102) answer: \"V1.00 USEW\"\n",
        "--> ReadSerialNumber (0101)\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
}

}  // namespace
}  // namespace z3mq
