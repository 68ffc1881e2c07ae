// diff, idempotent and verified write, and backups: the built client against simulated printers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/client_fixture.h"
#include "cli/client_process.h"
#include "framed/codec/print_settings_encode.h"
#include "legacy/codec/menu_block.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
namespace fs = std::filesystem;

// Fixture helpers shared by the tests below: each runs the built client once against a served
// printer, reads or saves a settings document in the test's folder, or lists the backups the
// client has written under the test's state folder.
class SafeSettingsTest : public ClientTest {
 protected:
  // Puts the printer's device arguments for the given family in front of the command, so a test
  // passes only the subcommand and its own options. Each call starts a new client process.
  ClientResult client(ServedPrinter& printer, PrinterFamily family,
                      const std::vector<std::string>& command) {
    return runClient(plus(deviceArguments(printer, family), command));
  }

  // Runs "read" and parses its standard output as the document. A failed read is recorded as a
  // test failure, but parsing still runs on whatever was printed.
  Json readDocument(ServedPrinter& printer, PrinterFamily family) {
    const ClientResult read = client(printer, family, {"read"});
    EXPECT_EQ(read.status, 0) << read.err;
    return Json::parse(read.out);
  }

  // The document is taken by value, so the caller's copy stays as read. A null pointer saves the
  // document unchanged. Otherwise the JSON Pointer picks one field, e.g. "/printing/Serial
  // Settings/Baudrate" sets document["printing"]["Serial Settings"]["Baudrate"]. Every call writes
  // the same settings.json, indented by two, and returns its path.
  std::string saveChanged(Json document, const char* pointer, const Json& value) {
    if (pointer != nullptr) document[Json::json_pointer(pointer)] = value;
    return writeFile("settings.json", document.dump(2));
  }

  // Before the first changing write the backups folder may not exist, which counts as no backups.
  // Directory order is unspecified, so callers rely only on the count or on a single entry.
  std::vector<fs::path> backups() {
    std::vector<fs::path> files;
    if (!fs::exists(file("state/z3mq/backups"))) return files;
    for (const auto& entry : fs::directory_iterator(file("state/z3mq/backups"))) {
      files.push_back(entry.path());
    }
    return files;
  }
};

// True once the simulator has logged any framed write request ("Write…") or a legacy menu write.
// Tests use it to prove that no settings were sent.
bool anyWrite(const SimulatedPrinter& sim) {
  return std::any_of(sim.events().begin(), sim.events().end(), [](const SimEvent& event) {
    return event.text.starts_with("Write") || event.text.starts_with("menu write");
  });
}

// One row per settings group: where to change the read document, the new value, and the exact line
// the text diff must print for it.
struct DiffCase {
  const char* name;
  PrinterFamily family;
  const char* firmware;
  const char* pointer;  // nullptr: the document as read
  Json value;
  const char* line;  // "" when equal
  // Makes gtest print only the row's name when a parameter is shown in a failure message.
  friend void PrintTo(const DiffCase& c, std::ostream* out) { *out << c.name; }
};

class ClientDiff : public SafeSettingsTest, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(ClientDiff, NamesEachDifferenceWithBothValues) {
  const DiffCase& c = GetParam();
  ServedPrinter printer(simOptions(c.family, c.firmware));
  const std::string document = saveChanged(readDocument(printer, c.family), c.pointer, c.value);

  const ClientResult text = client(printer, c.family, {"diff", document});
  const ClientResult json = client(printer, c.family, {"--json", "diff", document});

  // Rows with a pointer change exactly one field, so a null pointer alone marks the case where no
  // difference is expected. The exit status is 0 when there is nothing to report and 5 when a
  // difference is found.
  const bool equal = c.pointer == nullptr;
  EXPECT_EQ(text.status, equal ? 0 : 5) << text.err;
  EXPECT_EQ(text.out, equal ? "no differences: the printer holds the document's settings\n"
                            : std::string(c.line) + "\n");
  const Json list = Json::parse(json.out);
  ASSERT_EQ(list.size(), equal ? 0U : 1U) << json.out;
  if (equal) return;
  // The JSON diff names fields with dots instead of the pointer's slashes, e.g. "/network/WIFI
  // Info/SSID" becomes "network.WIFI Info.SSID".
  const std::string pointer = c.pointer;
  std::string path = pointer.substr(1);
  std::replace(path.begin(), path.end(), '/', '.');
  EXPECT_EQ(list[0]["path"], path);
  if (std::string_view(c.line).ends_with("(changed)")) {  // a secret: masked on both sides
    EXPECT_EQ(list[0]["printer"], "********");
    EXPECT_EQ(list[0]["document"], "********");
    EXPECT_EQ(list[0]["secret"], "changed");
    return;
  }
  // The printer side must differ from the document side, which holds because every row's new value
  // differs from what the simulated printer starts with.
  EXPECT_EQ(list[0]["document"], c.value);
  EXPECT_NE(list[0]["printer"], c.value);
}

// The Bluetooth rows use firmware "V1.00 USEB" so that the read document has a Bluetooth Info
// group; the other Q470 rows use "V1.00 USEW". Z3M rows pass no firmware and edit the legacy menu
// groups instead. The name lambda turns each row's name into the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Groups, ClientDiff,
    ::testing::Values(
        DiffCase{"Equal", PrinterFamily::Q470, "V1.00 USEW", nullptr, nullptr, ""},
        DiffCase{"FontSystem", PrinterFamily::Q470, "V1.00 USEW", "/printing/Font system/Codepage",
                 "Page 61 Armenia",
                 "Printing / Font system / Codepage: Page 0 PC437 → Page 61 Armenia"},
        DiffCase{"SerialSettings", PrinterFamily::Q470, "V1.00 USEW",
                 "/printing/Serial Settings/Baudrate", "115200",
                 "Printing / Serial Settings / Baudrate: 4800 → 115200"},
        DiffCase{"PrintingSystem", PrinterFamily::Q470, "V1.00 USEW",
                 "/printing/Printing system/Print density", "Level3 [95%]",
                 "Printing / Printing system / Print density: Level1 [85%] → Level3 [95%]"},
        DiffCase{"Interface", PrinterFamily::Q470, "V1.00 USEW", "/printing/Interface/USB mode",
                 "Actual USB", "Printing / Interface / USB mode: Serial Emulate → Actual USB"},
        DiffCase{"AutocutAndSound", PrinterFamily::Q470, "V1.00 USEW",
                 "/printing/Autocut & Sound/Error sound", "No Sound",
                 "Printing / Autocut & Sound / Error sound: Internal Buzzer → No Sound"},
        DiffCase{"BlackMark", PrinterFamily::Q470, "V1.00 USEW",
                 "/printing/Black Mark/Black Mark Mode", "Enable",
                 "Printing / Black Mark / Black Mark Mode: Disable → Enable"},
        DiffCase{"CustomizedSettings", PrinterFamily::Q470, "V1.00 USEW",
                 "/printing/Customized Settings/Emphasized mode", true,
                 "Printing / Customized Settings / Emphasized mode: false → true"},
        DiffCase{"EthernetAddress", PrinterFamily::Q470, "V1.00 USEW",
                 "/network/Ethernet Info/IP Address", "10.1.2.3",
                 "Network / Ethernet Info / IP Address: 192.168.10.10 → 10.1.2.3"},
        DiffCase{"WifiText", PrinterFamily::Q470, "V1.00 USEW", "/network/WIFI Info/SSID",
                 "Lager Süd", "Network / WIFI Info / SSID: Q470_PRINTER_000000 → Lager Süd"},
        DiffCase{"BluetoothText", PrinterFamily::Q470, "V1.00 USEB",
                 "/network/Bluetooth Info/Device name", "Kasse 2",
                 "Network / Bluetooth Info / Device name: Q470_PRINTER_000000 → Kasse 2"},
        DiffCase{"BluetoothPin", PrinterFamily::Q470, "V1.00 USEB",
                 "/network/Bluetooth Info/PIN-Code", "4711",
                 "Network / Bluetooth Info / PIN-Code: ******** → ******** (changed)"},
        DiffCase{"WifiPassword", PrinterFamily::Q470, "V1.00 USEW", "/network/WIFI Info/Password",
                 "geheim123", "Network / WIFI Info / Password: ******** → ******** (changed)"},
        DiffCase{"Z3mList", PrinterFamily::Z3M, "", "/menu/Byte 3/Print density", "Level 6 (110%)",
                 "Menu / Byte 3 / Print density: Level 4 (100%) → Level 6 (110%)"},
        DiffCase{"Z3mCheckBox", PrinterFamily::Z3M, "", "/menu/Byte 8/1082", true,
                 "Menu / Byte 8 / 1082: false → true"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the three edits touches a field that diff does not compare: an identity field, the Auto
// Cut mode, and the MAC address. Status 0 shows that none of them was reported as a difference.
TEST_F(SafeSettingsTest, DiffLeavesIdentityAndReportedValuesAlone) {
  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  Json document = readDocument(printer, PrinterFamily::Q470);
  document["identity"]["serialNumber"] = "OTHER";
  document["printing"]["Autocut & Sound"]["Auto Cut mode"] = "No cut";
  document["network"]["Ethernet Info"]["MAC Address"] = "00-00-00-00-00-00";
  const ClientResult diff =
      client(printer, PrinterFamily::Q470, {"diff", writeFile("s.json", document.dump())});
  EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
}

class ClientIdempotentWrite : public SafeSettingsTest,
                              public ::testing::WithParamInterface<PrinterFamily> {};

// The second write of the same document reads, finds nothing to change and writes nothing: no
// write request and no backup; --force writes the whole sequence again, and --no-backup does so
// without saving one.
TEST_P(ClientIdempotentWrite, WritesOnlyWhenSomethingDiffers) {
  // Both families change print density, held in the printing group on a Q470 and in menu byte 3 on
  // a Z3M, so the same steps apply to either family.
  const PrinterFamily family = GetParam();
  ServedPrinter printer(simOptions(family));
  const char* pointer = family == PrinterFamily::Q470 ? "/printing/Printing system/Print density"
                                                      : "/menu/Byte 3/Print density";
  const Json density = family == PrinterFamily::Q470 ? "Level3 [95%]" : "Level 6 (110%)";
  const std::string document = saveChanged(readDocument(printer, family), pointer, density);

  // The first write must report one change, pass its read-back check, and leave exactly one
  // backup, whose path is the one it reports.
  const ClientResult first = client(printer, family, {"--json", "write", document});
  ASSERT_EQ(first.status, 0) << first.err;
  const Json changed = Json::parse(first.out);
  EXPECT_EQ(changed["changed"], true);
  EXPECT_EQ(changed["changes"].size(), 1U);
  EXPECT_EQ(changed["verified"], true);
  ASSERT_EQ(backups().size(), 1U);
  EXPECT_EQ(changed["backup"], backups()[0].string());

  // The same document sent again is checked twice, in JSON and in text mode. The backup count
  // staying at one shows that an unchanged write saves no backup.
  const ClientResult second = client(printer, family, {"--json", "write", document});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(Json::parse(second.out)["changed"], false);
  const ClientResult text = client(printer, family, {"write", document});
  EXPECT_NE(text.out.find("unchanged: "), std::string::npos) << text.out;
  EXPECT_EQ(backups().size(), 1U);

  // A second, untouched printer, so that its event log holds only what the following runs send.
  // The first run writes the document as read and must send nothing.
  ServedPrinter same(simOptions(family));
  const std::string fresh = saveChanged(readDocument(same, family), nullptr, nullptr);
  const ClientResult unchanged = client(same, family, {"write", fresh});
  ASSERT_EQ(unchanged.status, 0) << unchanged.err;
  same.inspect([](const SimulatedPrinter& sim) { EXPECT_FALSE(anyWrite(sim)); });
  const ClientResult forced = client(same, family, {"write", "--force", fresh});
  ASSERT_EQ(forced.status, 0) << forced.err;
  same.inspect([](const SimulatedPrinter& sim) { EXPECT_TRUE(anyWrite(sim)); });
  // The count is taken before the --no-backup run, because the --force run just above may already
  // have added a backup.
  const std::size_t saved = backups().size();
  const ClientResult unsaved =
      client(same, family, {"--json", "write", "--force", "--no-backup", fresh});
  ASSERT_EQ(unsaved.status, 0) << unsaved.err;
  EXPECT_FALSE(Json::parse(unsaved.out).contains("backup")) << unsaved.out;
  EXPECT_EQ(backups().size(), saved);
}

INSTANTIATE_TEST_SUITE_P(Families, ClientIdempotentWrite,
                         ::testing::Values(PrinterFamily::Q470, PrinterFamily::Z3M),
                         [](const auto& info) {
                           // Readable suffixes for the two instantiations in test names.
                           return info.param == PrinterFamily::Q470 ? "Q470" : "Z3m";
                         });

// The fault makes the simulator drop print density writes, so the read-back finds the old value.
// The client exits with 6, names the setting with both its kept and its wanted value, and still
// reports in its output that it wrote.
TEST_F(SafeSettingsTest, VerificationNamesTheSettingThePrinterDidNotKeep) {
  SimOptions options = simOptions(PrinterFamily::Q470);
  options.faults.ignoredWrites.insert(FramedCode::WritePrintDensity);
  ServedPrinter printer(options);
  const std::string document =
      saveChanged(readDocument(printer, PrinterFamily::Q470),
                  "/printing/Printing system/Print density", "Level3 [95%]");

  const ClientResult write = client(printer, PrinterFamily::Q470, {"write", document});
  EXPECT_EQ(write.status, 6);
  EXPECT_NE(write.err.find("the printer kept Print density = Level1 [85%], not Level3 [95%]"),
            std::string::npos)
      << write.err;
  EXPECT_NE(write.out.find("wrote the printing and network settings (USEW) to Q470 SN "),
            std::string::npos)
      << write.out;

  // With --no-verify there is no read-back, so the printer's refusal goes unnoticed and the same
  // write exits with 0.
  const ClientResult unverified =
      client(printer, PrinterFamily::Q470, {"write", "--no-verify", document});
  EXPECT_EQ(unverified.status, 0) << unverified.err;
}

TEST_F(SafeSettingsTest, Z3mWriteIsVerifiedOnceThePrinterAnswersAfterItsReset) {
  SimOptions options = simOptions(PrinterFamily::Z3M);
  // The Z3M stays silent for one request after its reset. The client must keep asking until it
  // answers, then verify; the logged "(no answer)" event proves that the silence really happened.
  options.faults.silentAfterReset = 1;
  ServedPrinter printer(options);
  const std::string document =
      saveChanged(readDocument(printer, PrinterFamily::Z3M), "/menu/Byte 5/Baudrate", "9600");

  const ClientResult write =
      runClient(plus(deviceArguments(printer, PrinterFamily::Z3M, LinkKind::SerialEmulate, "300"),
                     {"write", document}));
  EXPECT_EQ(write.status, 0) << write.err;
  EXPECT_NE(write.out.find("verified: the printer holds the written settings"), std::string::npos)
      << write.out;
  printer.inspect([](const SimulatedPrinter& sim) {
    EXPECT_TRUE(std::any_of(sim.events().begin(), sim.events().end(),
                            [](const SimEvent& e) { return e.text.ends_with("(no answer)"); }));
  });
}

// Another printer on the node after the reset: what it holds says nothing of the written one.
TEST_F(SafeSettingsTest, AnotherPrinterAnsweringAfterTheResetLeavesTheWriteUnverified) {
  // At its reset the served printer is swapped for one with another serial number. The client
  // exits with 7, leaves "verified" null rather than false, and names the serial that answered.
  ServedPrinter printer(simOptions(PrinterFamily::Z3M));
  const std::string document =
      saveChanged(readDocument(printer, PrinterFamily::Z3M), "/menu/Byte 5/Baudrate", "9600");
  SimOptions other = simOptions(PrinterFamily::Z3M);
  other.z3m.identity.serialNumber = "Z3M000002";
  printer.replaceAtReset(other);

  const ClientResult write = client(printer, PrinterFamily::Z3M, {"--json", "write", document});
  EXPECT_EQ(write.status, 7) << write.err;
  const Json result = Json::parse(write.out);
  EXPECT_TRUE(result["verified"].is_null()) << result;
  EXPECT_NE(result["error"].get<std::string>().find("another printer answered (SN Z3M000002)"),
            std::string::npos)
      << result;
}

TEST_F(SafeSettingsTest, AWriteThatCannotBeReadBackSaysSo) {
  // A printer without network: eight answers to the read, the acknowledgements of the write,
  // then it goes away.
  const std::vector<FramedRequest> writes = printSettingsWriteRequests(PrintSettings{}).requests;
  // Firmware "V1.00 USS" gives a Q470 without network, so the write is made of the printing
  // requests counted here. Only requests whose answer is an acknowledgement add to the answer
  // budget, so the printer goes away right before the read-back starts.
  SimOptions options = simOptions(PrinterFamily::Q470, "V1.00 USS");
  options.faults.vanishAfter =
      8 + std::count_if(writes.begin(), writes.end(),
                        [](const FramedRequest& r) { return answerIsAcknowledgement(r.code); });
  ServedPrinter printer(options);
  // The document is read from a separate printer so that this read does not use up the answer
  // budget. The write then runs against a fresh one, whose count starts at zero.
  Json document = readDocument(printer, PrinterFamily::Q470);
  ServedPrinter vanishing(options);
  const std::string changed = saveChanged(document, "/printing/Serial Settings/Baudrate", "9600");

  const ClientResult write = runClient(
      plus(deviceArguments(vanishing, PrinterFamily::Q470, LinkKind::SerialEmulate, "300"),
           {"write", changed}));
  // Status 7 means the write went out but was not checked. The error names the first read-back
  // request that got no answer, and the output still reports the write.
  EXPECT_EQ(write.status, 7);
  EXPECT_NE(write.err.find("written, but could not verify: no answer to ReadModelName"),
            std::string::npos)
      << write.err;
  EXPECT_NE(write.out.find("wrote the printing settings to Q470 SN "), std::string::npos)
      << write.out;
}

// A group the printer has no module for is named, left unwritten, and no error: the rest is
// written as the window's WRITE would.
TEST_F(SafeSettingsTest, GroupsThePrinterLacksAreNamedAndNotWritten) {
  // The Wi-Fi group comes from a USEW printer and is put into the document of a USE printer, which
  // has no Wi-Fi. The baudrate edit makes sure that something is still written.
  ServedPrinter wifi(simOptions(PrinterFamily::Q470, "V1.00 USEW"));
  const Json wifiGroup = readDocument(wifi, PrinterFamily::Q470)["network"]["WIFI Info"];
  ServedPrinter printer(simOptions(PrinterFamily::Q470, "V1.00 USE"));
  Json document = readDocument(printer, PrinterFamily::Q470);
  document["network"]["WIFI Info"] = wifiGroup;
  document["printing"]["Serial Settings"]["Baudrate"] = "9600";
  const std::string path = writeFile("s.json", document.dump());
  const std::string warning =
      "network.WIFI Info: not written; this printer (USE) has no Wi-Fi module";

  // The text run reports the skipped group as a warning and the JSON run lists it under
  // notWritten. Both exit with 0, and the simulator log must show no Wi-Fi write request.
  const ClientResult text = client(printer, PrinterFamily::Q470, {"write", path});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("warning: " + warning), std::string::npos) << text.out;
  const ClientResult json = client(printer, PrinterFamily::Q470, {"--json", "write", path});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(Json::parse(json.out)["notWritten"], Json::array({warning})) << json.out;
  printer.inspect([](const SimulatedPrinter& sim) {
    for (const SimEvent& event : sim.events()) EXPECT_FALSE(event.text.starts_with("WriteWifi"));
  });
}

// A backup is the document the printer held: writing it puts the printer back.
TEST_F(SafeSettingsTest, ABackupRestoresThePreviousSettings) {
  // Two groups are changed so that the backup's restore has to bring back both printing and
  // network settings.
  ServedPrinter printer(
      configuredOptions(PrinterFamily::Q470, "V1.00 USEW", LinkKind::SerialEmulate));
  const Json original = readDocument(printer, PrinterFamily::Q470);
  Json changed = original;
  changed["printing"]["Serial Settings"]["Baudrate"] = "9600";
  changed["network"]["WIFI Info"]["SSID"] = "Laden";
  const ClientResult write = client(printer, PrinterFamily::Q470,
                                    {"--json", "write", writeFile("s.json", changed.dump())});
  ASSERT_EQ(write.status, 0) << write.err;
  const std::string backup = Json::parse(write.out)["backup"];

  // The backups command lists the single backup with the model and serial number taken from the
  // identity the printer reported before the write.
  const ClientResult list = client(printer, PrinterFamily::Q470, {"--json", "backups"});
  ASSERT_EQ(list.status, 0) << list.err;
  const Json entries = Json::parse(list.out);
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0]["path"], backup);
  EXPECT_EQ(entries[0]["model"], original["identity"]["modelName"]);
  EXPECT_EQ(entries[0]["serialNumber"], original["identity"]["serialNumber"]);

  // Restoring is itself a changing write, so it saves a backup of its own: after it the printer
  // reads back as the original, and there are two backups.
  const ClientResult restore = client(printer, PrinterFamily::Q470, {"write", backup});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(readDocument(printer, PrinterFamily::Q470), original);
  EXPECT_EQ(backups().size(), 2U);
}

// A printer may hold what the window's checks refuse to take from a person: an edited copy of its
// own read goes, checked only where it was edited, and a backup goes back whole.
TEST_F(SafeSettingsTest, ValuesThePrinterHeldAreNeverRefused) {
  SimOptions options = simOptions(PrinterFamily::Q470, "V1.00 USEB");
  PrintSettings& printing = options.q470.printSettings;
  // Stored straight into the simulator, so these values never pass the client's input checks:
  // black mark enabled with a length and value, a 25-character device name and a two-character
  // PIN.
  printing.blackMarkMode = 1;
  printing.blackMarkLengthMm = 600;
  printing.bmValue = "10";
  options.q470.network.bluetooth.deviceName = std::string(25, 'K');
  options.q470.network.bluetooth.pinCode = Secret("12");
  ServedPrinter printer(options);
  const Json original = readDocument(printer, PrinterFamily::Q470);

  // Only the baudrate and black mark mode are edited, so the long device name and the short PIN go
  // back unchanged and the write is accepted.
  Json edited = original;
  edited["printing"]["Serial Settings"]["Baudrate"] = "9600";
  edited["printing"]["Black Mark"]["Black Mark Mode"] = "Disable";
  const ClientResult write =
      client(printer, PrinterFamily::Q470, {"--json", "write", writeFile("s.json", edited.dump())});
  ASSERT_EQ(write.status, 0) << write.err;

  // Typing a new PIN makes that field an edit, so it is checked. The three-character PIN is
  // refused with status 3 and the printer's PIN check message.
  Json typed = edited;
  typed["network"]["Bluetooth Info"]["PIN-Code"] = "123";
  const ClientResult refused =
      client(printer, PrinterFamily::Q470, {"write", writeFile("t.json", typed.dump())});
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_NE(refused.err.find("Please check the number of characters in the PIN code"),
            std::string::npos)
      << refused.err;

  // The backup from the first write holds the printer's earlier values, including the black mark
  // enabled. Writing it whole must be accepted and must restore exactly what was read at the
  // start.
  const ClientResult restore =
      client(printer, PrinterFamily::Q470, {"write", Json::parse(write.out)["backup"]});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(readDocument(printer, PrinterFamily::Q470), original);
}

// A document read from one printer goes to that printer only, unless told; a template (read
// without the identity) goes to any.
TEST_F(SafeSettingsTest, ADocumentOfAnotherPrinterIsRefusedBeforeAnyByteIsWritten) {
  SimOptions first = simOptions(PrinterFamily::Q470);
  first.q470.identity.serialNumber = "Q470FIRST";
  SimOptions second = first;
  second.q470.identity.serialNumber = "Q470SECOND";
  // A different baudrate on the second printer makes the copied document a real change, so the
  // copy run sends writes that anyWrite can see.
  second.q470.printSettings.baudRate = 1;
  ServedPrinter one(first);
  ServedPrinter other(second);
  const std::string document =
      writeFile("first.json", readDocument(one, PrinterFamily::Q470).dump());

  // Refusal exits with 2, names both serial numbers, and happens before any write request reaches
  // the second printer.
  const ClientResult refused = client(other, PrinterFamily::Q470, {"write", document});
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_NE(refused.err.find("SN Q470FIRST"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("SN Q470SECOND"), std::string::npos) << refused.err;
  other.inspect([](const SimulatedPrinter& sim) { EXPECT_FALSE(anyWrite(sim)); });

  const ClientResult copied =
      client(other, PrinterFamily::Q470, {"write", "--to-other-printer", document});
  EXPECT_EQ(copied.status, 0) << copied.err;
  other.inspect([](const SimulatedPrinter& sim) { EXPECT_TRUE(anyWrite(sim)); });

  // A template read drops the identity group, which is what lets it be written to a printer other
  // than the one it was read from.
  const ClientResult read =
      client(one, PrinterFamily::Q470, {"read", "--template", "-o", file("template.json")});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_FALSE(Json::parse(std::ifstream(file("template.json"))).contains("identity"));
  // After the copy the second printer already holds these settings. --force makes this run write
  // the sequence instead of finding nothing to change.
  const ClientResult templated =
      client(other, PrinterFamily::Q470, {"write", "--force", file("template.json")});
  EXPECT_EQ(templated.status, 0) << templated.err;
}

// A backup restores every bit: a code page the menu list lacks and the bits no control covers
// included. A plain document keeps the printer's uncovered bits.
TEST_F(SafeSettingsTest, AZ3MBackupRestoresEveryBitOfTheMenu) {
  SimOptions options = simOptions(PrinterFamily::Z3M);
  // Byte 0 holds code page 99, which the menu list has no entry for, so the read document shows it
  // as the bare number.
  options.z3m.menu = {99, 0x3F, 0x3D, 0x4A, 0x55, 0x25, 0xBD, 0xFB, 0x81};
  const MenuBlock original = options.z3m.menu;
  ServedPrinter printer(options);
  const Json read = readDocument(printer, PrinterFamily::Z3M);
  EXPECT_EQ(read["menu"]["Byte 0"]["Codepage"], 99);

  // Without "Raw bytes" and with code page 0 chosen from the list, the write may change only byte
  // 0. The expected block is the original with byte 0 set to 0, so every other byte keeps what the
  // printer held.
  Json plain = read;
  plain["menu"].erase("Raw bytes");
  plain["menu"]["Byte 0"]["Codepage"] = "Page 0 PC437";
  const ClientResult write = client(printer, PrinterFamily::Z3M,
                                    {"--json", "write", writeFile("plain.json", plain.dump())});
  ASSERT_EQ(write.status, 0) << write.err;
  MenuBlock expected = original;
  expected[0] = 0;
  printer.inspect([&](const SimulatedPrinter& sim) { EXPECT_EQ(sim.z3m().menu, expected); });

  // The backup from the plain write still holds the raw bytes, so writing it puts back code page
  // 99 and every other byte.
  const ClientResult restore =
      client(printer, PrinterFamily::Z3M, {"write", Json::parse(write.out)["backup"]});
  ASSERT_EQ(restore.status, 0) << restore.err;
  printer.inspect([&](const SimulatedPrinter& sim) { EXPECT_EQ(sim.z3m().menu, original); });
}

// The backup is on the disk (file and folder flushed) before the first byte of the write leaves.
TEST_F(SafeSettingsTest, TheBackupIsFlushedBeforeTheWriteStarts) {
  // Both strace and ptrace permission may be missing on a test machine; either one skips the test
  // instead of failing it.
  if (runProgram({"strace", "-V"}, std::chrono::seconds(30)).status != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  const std::string document = saveChanged(readDocument(printer, PrinterFamily::Q470),
                                           "/printing/Serial Settings/Baudrate", "9600");
  const std::string log = file("strace.log");
  // -f follows child processes, -s 256 keeps paths long enough to match, and only the calls needed
  // to order the backup against the device writes are traced.
  const ClientResult traced =
      runProgram(plus({"strace", "-f", "-qq", "-s", "256", "-o", log, "-e",
                       "trace=openat,write,fsync,renameat2,link", clientPath()},
                      plus(deviceArguments(printer, PrinterFamily::Q470), {"write", document})),
                 kClientBound);
  if (traced.status != 0 && traced.err.find("ptrace") != std::string::npos) {
    GTEST_SKIP() << "ptrace is not allowed here: " << traced.err;
  }
  ASSERT_EQ(traced.status, 0) << traced.err;

  std::ifstream in(log);
  std::string device;  // the printer's descriptor, as " N" after "= "
  std::vector<std::string> steps;
  for (std::string line; std::getline(in, line);) {
    // Each time the device is opened, the descriptor number after "= " is remembered, so later
    // writes to it can be told from writes to files. A reopen replaces the remembered number.
    if (line.find("openat(") != std::string::npos &&
        line.find(printer.path()) != std::string::npos) {
      device = line.substr(line.rfind("= ") + 2);
    } else if (!device.empty() && line.find("write(" + device + ",") != std::string::npos) {
      steps.push_back("device write");
    } else if (line.find("fsync(") != std::string::npos && line.find("= 0") != std::string::npos) {
      steps.push_back("fsync");
    } else if (line.find("renameat2(") != std::string::npos &&
               line.find("/z3mq/backups/") != std::string::npos &&
               line.find("RENAME_NOREPLACE) = 0") != std::string::npos) {
      steps.push_back("backup named");
    }
  }
  // The order checked: the backup's contents are synced just before it is named, its folder is
  // synced right after, and a device write follows. Device writes before the backup (those of the
  // read) are allowed.
  const auto named = std::find(steps.begin(), steps.end(), "backup named");
  ASSERT_NE(named, steps.end()) << "no backup in " << log;
  ASSERT_NE(named, steps.begin());
  EXPECT_EQ(*(named - 1), "fsync") << "the backup's contents before its name";
  ASSERT_NE(named + 1, steps.end());
  EXPECT_EQ(*(named + 1), "fsync") << "its folder before the first write request";
  EXPECT_NE(std::find(named + 1, steps.end(), "device write"), steps.end());
}

// Output that could not be written is no success, and a trace is private and checked.
TEST_F(SafeSettingsTest, OutputThatWasNotWrittenFails) {
  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  // The shell passes the client path as $0 and the rest as "$@", so the client's standard output
  // goes to /dev/full. Writing there fails with ENOSPC, and the client must exit with 2 instead of
  // 0.
  const ClientResult full =
      runProgram({"sh", "-c", "\"$0\" \"$@\" > /dev/full", clientPath(), "--device", printer.path(),
                  "--family", "q470", "--settle", "0", "read"},
                 kClientBound);
  EXPECT_EQ(full.status, 2) << full.err;
  EXPECT_NE(full.err.find("cannot write the output (No space left on device)"), std::string::npos)
      << full.err;

  const std::string trace = file("trace.log");
  // A trace file that already exists must still end up readable and writable by its owner only,
  // and must hold the new run's requests.
  writeFile("trace.log", "an older trace");
  const ClientResult traced = client(printer, PrinterFamily::Q470, {"--trace", trace, "info"});
  ASSERT_EQ(traced.status, 0) << traced.err;
  EXPECT_EQ(fs::status(trace).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream in(trace);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ReadModelName"), std::string::npos) << text;

  // A trace path inside a folder that does not exist must fail the run with 2.
  const ClientResult nowhere =
      client(printer, PrinterFamily::Q470, {"--trace", file("none/trace.log"), "info"});
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_NE(nowhere.err.find("cannot write the trace file"), std::string::npos) << nowhere.err;
}

}  // namespace
}  // namespace z3mq
