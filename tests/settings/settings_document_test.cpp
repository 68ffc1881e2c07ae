/*
 * Checks that a settings document built from Q470 or Z3M printer state shows each list as its item
 * text, and that settingsToWrite reads the document back into the same write requests. It also
 * checks that malformed input is refused with a DocumentError naming the field path. sampleQ470
 * supplies a document with every group filled. validDocument gives one valid JSON per family, and
 * each parameterized case changes it in exactly one place. Further tests cover address parsing,
 * the family check, comparing held against wanted settings, and the refusal of unknown keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framed/codec/network_capability.h"
#include "framed/codec/print_settings_encode.h"
#include "settings/document_error.h"
#include "settings/document_keys.h"
#include "settings/q470_answers.h"
#include "settings/q470_document.h"
#include "settings/settings_comparison.h"
#include "settings/settings_file.h"
#include "settings/z3m_document.h"
#include "sim/q470_settings_cases.h"

namespace z3mq {
namespace {

// A printing page and network groups far from the start values, every group present.
Q470Document sampleQ470() {
  // Starts from a default document, and every group below is then overwritten, so no default value
  // reaches the checks.
  Q470Document document;
  // Takes the printing page from the shared simulator cases; the first test expects texts such as
  // "921600" and "Level8 [120%]" from it.
  document.printing = test::everyValueAtItsLimit();
  // The two switches differ, so that a document naming one by the other's name is caught.
  document.printing.customSwitches[kSwitch1087] = false;
  document.printing.customSwitches[kSwitch1086] = true;
  // Alias that only shortens the network assignments below.
  NetworkSettings& n = document.network;
  n.ethernet = {kStaticIp, ipv4(10, 0, 0, 7), ipv4(10, 0, 0, 1), ipv4(255, 255, 0, 0), "MAC"};
  n.wifi.ip = {0, ipv4(172, 16, 1, 2), ipv4(172, 16, 1, 1), ipv4(255, 255, 255, 128), "MAC"};
  n.wifi.mode = 1;
  n.wifi.securityProtocol = 2;
  n.wifi.encryption = 1;
  // A non-ASCII SSID checks that UTF-8 text passes through the JSON unchanged.
  n.wifi.ssid = "창고 남쪽";
  n.wifi.password = Secret("correct horse");
  n.bluetooth.deviceName = "계산대 3";
  n.bluetooth.pinCode = Secret("4711");
  // The flags are ethernet, wifi and bluetooth in that order; all three set means all three Info
  // groups appear.
  document.networkGroups = {true, true, true};
  return document;
}

TEST(Q470Document, ShowsTheItemTextsOfThePages) {
  const Json json = q470DocumentJson(sampleQ470());
  EXPECT_EQ(json["family"], "q470");
  // List values appear as the item text of their list, not as indexes.
  EXPECT_EQ(json["printing"]["Font system"]["Codepage"], "Page 61 Armenia");
  EXPECT_EQ(json["printing"]["Serial Settings"]["Baudrate"], "921600");
  EXPECT_EQ(json["printing"]["Printing system"]["Print density"], "Level8 [120%]");
  // A signed distance stays a plain JSON number, negative sign included.
  EXPECT_EQ(json["printing"]["Black Mark"]["Print After Black Mark"], -12);
  EXPECT_EQ(json["printing"]["Black Mark"]["BM Value"], 210);
  // The switches appear under their names: kSwitch1087 (false) as Emphasized mode and kSwitch1086
  // (true) as Tab Ignored.
  EXPECT_EQ(json["printing"]["Customized Settings"],
            (Json{{"Emphasized mode", false}, {"Tab Ignored", true}}));
  EXPECT_EQ(json["network"]["Ethernet Info"]["IP Address"], "10.0.0.7");
  EXPECT_EQ(json["network"]["Ethernet Info"]["DHCP mode"], "Static IP");
  EXPECT_EQ(json["network"]["WIFI Info"]["SSID"], "창고 남쪽");
}

TEST(Q470Document, AListWithoutSelectionIsNullAndAbsentGroupsAreLeftOut) {
  Q470Document document;
  // -1 stands for no selected item, which the document shows as null.
  document.printing.codePage = -1;
  // Only the WIFI flag is set, so only "WIFI Info" may appear under network.
  document.networkGroups = {false, true, false};
  const Json json = q470DocumentJson(document);
  EXPECT_TRUE(json["printing"]["Font system"]["Codepage"].is_null());
  EXPECT_FALSE(json["network"].contains("Ethernet Info"));
  EXPECT_TRUE(json["network"].contains("WIFI Info"));
  EXPECT_FALSE(json["network"].contains("Bluetooth Info"));
}

// What matters of a round trip is what reaches the printer: the same requests.
TEST(Q470Document, ReadingBackItsOwnOutputWritesTheSameRequests) {
  const Q470Document original = sampleQ470();
  // Dumped to text and parsed again, so the check goes through the same serialized form a saved
  // file would have, not the in-memory Json.
  const Json text = Json::parse(q470DocumentJson(original).dump());
  const SettingsToWrite settings = settingsToWrite(text);
  ASSERT_EQ(settings.family, PrinterFamily::Q470);
  EXPECT_EQ(printSettingsWriteRequests(settings.q470.printing).requests,
            printSettingsWriteRequests(original.printing).requests);
  EXPECT_EQ(settings.q470.networkGroups, original.networkGroups);
  // The network requests are compared once for each printer code, since the requests built depend
  // on the code.
  for (const char* code : {"USEW", "USEB"}) {
    EXPECT_EQ(networkWriteRequests(code, settings.q470.network),
              networkWriteRequests(code, original.network))
        << code;
  }
}

// Values no list item stands for are read as the printer holds them, carried as numbers, and
// written back byte for byte; a list changed since reads its item again.
TEST(Q470Document, ValuesOutsideTheListsRoundTripToTheWire) {
  Q470Document read;
  // A 16-byte print-settings answer that is all zero except the bytes set below.
  std::vector<std::uint8_t> print(16, 0);
  print[0] = 99;     // a code page no row has
  print[1] = 0x0B;   // baud rate index 11
  print[10] = 'X';   // print density: no digit
  print[12] = 'U';   // paper width: listed
  print[13] = 0x02;  // column
  // Settings-items answer; indexes 2, 8 and 11 carry the values 7, 3 and 9 that have no list item
  // and are checked below.
  const std::vector<std::uint8_t> items{1, 1, 7, 2, 1, 0, 3, 1, 3, 4, 1, 9};
  // Black Mark answer; its first byte 5 is read as Black Mark Mode.
  const std::vector<std::uint8_t> blackMark{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Each answer is applied as if the printer had sent it, filling the same document in turn.
  applyQ470ReadAnswer({0, FramedCode::ReadPrintSettings, print}, read);
  applyQ470ReadAnswer({0, FramedCode::ReadSettingItems, items}, read);
  applyQ470ReadAnswer({0, FramedCode::ReadBlackMark, blackMark}, read);

  const Json json = Json::parse(q470DocumentJson(read).dump());
  const Json& printing = json["printing"];
  // A value with no list row is shown as its raw number, so 99 stays 99 instead of becoming null.
  EXPECT_EQ(printing["Font system"]["Codepage"], 99);
  EXPECT_EQ(printing["Serial Settings"]["Baudrate"], 11);
  // The density byte 'X' has no digit, so the document carries the byte's numeric value.
  EXPECT_EQ(printing["Printing system"]["Print density"], int{'X'});
  // 'U' is a listed width, so it still gets its item text.
  EXPECT_EQ(printing["Printing system"]["Paper width"], "58mm (2inch)");
  EXPECT_EQ(printing["Printing system"]["Column"], 2);
  EXPECT_EQ(printing["Autocut & Sound"]["Near Sensor Sound"], 7);
  EXPECT_EQ(printing["Autocut & Sound"]["Error sound"], 3);
  EXPECT_EQ(printing["Autocut & Sound"]["External buzzer pattern"], 9);
  EXPECT_EQ(printing["Black Mark"]["Black Mark Mode"], 5);

  const Q470Document written = settingsToWrite(json).q470;
  std::vector<FramedRequest> requests = printSettingsWriteRequests(written.printing).requests;
  // The payloads are checked after applyHeldBytes, that is, as a write would send them.
  applyHeldBytes(written, requests);
  // Returns the payload of the first request with this code, or an empty vector when there is
  // none.
  const auto payload = [&](FramedCode code) {
    const auto found = std::find_if(requests.begin(), requests.end(),
                                    [&](const FramedRequest& r) { return r.code == code; });
    return found == requests.end() ? std::vector<std::uint8_t>{} : found->payload;
  };
  // The code page request comes first and carries 99 followed by a 0 byte.
  EXPECT_EQ(requests.front(), (FramedRequest{FramedCode::WriteCodePage, {99, 0}}));
  EXPECT_EQ(payload(FramedCode::WriteBaudRate), std::vector<std::uint8_t>{0x0B});
  EXPECT_EQ(payload(FramedCode::WritePrintDensity), std::vector<std::uint8_t>{'X'});
  EXPECT_EQ(payload(FramedCode::WriteColumns), std::vector<std::uint8_t>{0x02});
  const std::vector<std::uint8_t> settingItems = payload(FramedCode::WriteSettingItems);
  // Asserted first, so the indexed reads below stay inside the payload.
  ASSERT_EQ(settingItems.size(), 24U);
  EXPECT_EQ(settingItems[2], 7);
  EXPECT_EQ(settingItems[8], 3);
  EXPECT_EQ(settingItems[11], 9);
  // In the write payload the mode sits at index 1, one place later than in the read answer.
  EXPECT_EQ(payload(FramedCode::WriteBlackMark)[1], 5);

  // A list the user set to an item sends that item.
  Q470Document changed = written;
  // Index 1 is a listed baud rate, so the request carries 1 and the document shows "9600".
  changed.printing.baudRate = 1;
  std::vector<FramedRequest> edited = printSettingsWriteRequests(changed.printing).requests;
  applyHeldBytes(changed, edited);
  EXPECT_NE(std::find(edited.begin(), edited.end(), FramedRequest{FramedCode::WriteBaudRate, {1}}),
            edited.end());
  EXPECT_EQ(q470DocumentJson(changed)["printing"]["Serial Settings"]["Baudrate"], "9600");
}

// A write sends every network group the printer has, so a document must hold each of them.
TEST(Q470Document, EachNetworkGroupThePrinterHasMustBeThere) {
  // Each case pairs a printer code with the flag it needs, through a pointer to member, and the
  // group name used in the message.
  for (const auto& [code, group, name] : {std::tuple{"USE", &NetworkGroups::ethernet, "Ethernet"},
                                          {"USSW", &NetworkGroups::wifi, "WIFI"},
                                          {"USSB", &NetworkGroups::bluetooth, "Bluetooth"}}) {
    Q470Document document = sampleQ470();
    // With every group present, no code finds one missing.
    EXPECT_EQ(missingQ470NetworkGroup(document, code), std::nullopt);
    // Clears just that one flag through the member pointer.
    document.networkGroups.*group = false;
    EXPECT_EQ(
        missingQ470NetworkGroup(document, code),
        "network." + std::string(name) + " Info: missing; this printer (" + code + ") has it");
  }
}

// Files written by 0.1.0 named the two switches by control id.
TEST(Q470Document, WriteTakesTheOldSwitchNames) {
  Json json = q470DocumentJson(sampleQ470());
  // Replaces the whole object with id keys and the opposite values from sampleQ470, so the checks
  // only pass if the ids were read.
  json["printing"]["Customized Settings"] = Json{{"1087", true}, {"1086", false}};
  const auto switches = settingsToWrite(json).q470.printing.customSwitches;
  EXPECT_TRUE(switches[kSwitch1087]);
  EXPECT_FALSE(switches[kSwitch1086]);
}

// Auto Cut mode is the printer's to report, not the document's to set: whatever a document says
// of it, even no item at all, the printer's value stays.
TEST(Q470Document, AutoCutModeStaysThePrintersWhateverTheDocumentSays) {
  Q470Document printer = sampleQ470();
  // 1 is the printer's value; the loop below tries a listed text and null against it.
  printer.printing.autoCutMode = 1;
  Json json = q470DocumentJson(printer);
  for (const Json& value : {Json("No cut"), Json(nullptr)}) {
    json["printing"]["Autocut & Sound"]["Auto Cut mode"] = value;
    // The printer document passed as the second argument is where the kept Auto Cut value comes
    // from.
    EXPECT_EQ(settingsToWrite(json, printer).q470.printing.autoCutMode, 1) << value;
  }
}

TEST(Z3mDocument, MenuTextsComeFromTheMenuTablesAndReadBack) {
  Z3mDocument document;
  // decodeMenuBlock takes the nine menu bytes; the expected texts below are what the menu tables
  // give for them.
  document.menu = decodeMenuBlock({0x3C, 0x38, 0xD3, 0x6B, 0x00, 0x26, 0x29, 0x00, 0x81});
  const Json json = z3mDocumentJson(document);
  EXPECT_EQ(json["family"], "z3m");
  EXPECT_EQ(json["menu"]["Byte 0"]["Codepage"], "Page 60 Farsi");
  EXPECT_EQ(json["menu"]["Byte 1"]["International charater set"], "Spain I");
  EXPECT_EQ(json["menu"]["Byte 3"]["Print density"], "Level 4 (100%)");
  // The Byte 8 check boxes are keyed by their ids, not by names.
  EXPECT_EQ(json["menu"]["Byte 8"]["1080"], true);
  EXPECT_EQ(json["menu"]["Byte 8"]["1081"], false);

  const SettingsToWrite settings = settingsToWrite(Json::parse(json.dump()));
  ASSERT_EQ(settings.family, PrinterFamily::Z3M);
  // After the text round trip the selections equal the decoded menu exactly.
  EXPECT_EQ(settings.z3m.selections, document.menu);
}

TEST(Z3mDocument, FontVersionsAreNullWhenNotInstalledAndAbsentWhenNotSent) {
  PrinterInformation identity;
  // A single-byte font version is set and the double-byte one is not installed.
  identity.fontVersions = FontVersions{"FONT1.000", std::nullopt};
  const Json json = z3mIdentityJson(identity);
  EXPECT_EQ(json["fontVersionSingleByte"], "FONT1.000");
  EXPECT_TRUE(json["fontVersionDoubleByte"].is_null());
  // Without any font versions at all, the keys are left out instead of set to null.
  identity.fontVersions.reset();
  EXPECT_FALSE(z3mIdentityJson(identity).contains("fontVersionSingleByte"));
}

// One change to a valid document, and the field the error must name.
struct InvalidCase {
  // Case name, also used as the test name.
  const char* name;
  const char* family;
  const char* pointer;  // JSON pointer of the changed field
  // The sentinel kRemoved means the field is erased rather than set.
  Json value;           // discarded: the field is removed
  // Text the error message must contain; it is a full message where the wording itself is checked.
  const char* field;
};

// Any family other than "q470" gets the Z3M document with the default menu.
Json validDocument(const char* family) {
  if (std::string(family) == "q470") return q470DocumentJson(sampleQ470());
  Z3mDocument document;
  document.menu = defaultMenuSelections();
  return z3mDocumentJson(document);
}

class InvalidDocument : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidDocument, IsRefusedNamingTheField) {
  const InvalidCase& c = GetParam();
  Json document = validDocument(c.family);
  const Json::json_pointer pointer(c.pointer);
  if (c.value.is_discarded()) {
    // Removal erases the last pointer token from its parent object.
    document[pointer.parent_pointer()].erase(pointer.back());
  } else {
    // Assignment creates the key when it is absent, which is how the unknown-key cases add keys.
    document[pointer] = c.value;
  }
  try {
    settingsToWrite(document);
    FAIL() << "accepted";
  } catch (const DocumentError& error) {
    // A substring match, so a case can give just the field path or the whole message.
    EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
  }
}

// A discarded Json is never produced by parsing, so it can serve as the removal marker in the
// cases.
const Json kRemoved = Json::value_t::discarded;

// Cases cover unknown families and items, wrong JSON types, whole numbers outside 32 bits
// (4294967296 is 2^32), malformed addresses, a family changed by hand, and unknown keys with a
// suggested spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidDocument,
    ::testing::Values(
        InvalidCase{"UnknownFamily", "q470", "/family", "q471", "family"},
        InvalidCase{"NoFamily", "q470", "/family", kRemoved, "family"},
        InvalidCase{"UnknownItem", "q470", "/printing/Serial Settings/Baudrate", "115201",
                    "printing.Serial Settings.Baudrate"},
        InvalidCase{"ItemOfAnotherList", "q470", "/printing/Printing system/Print density",
                    "Level 4 (100%)", "printing.Printing system.Print density"},
        InvalidCase{"ListWithoutSelection", "q470", "/printing/Font system/Codepage", nullptr,
                    "printing.Font system.Codepage: no item selected"},
        InvalidCase{"ItemAsIndex", "q470", "/printing/Interface/USB mode", 1,
                    "printing.Interface.USB mode"},
        InvalidCase{"NumberAsText", "q470", "/printing/Black Mark/Black Mark Length", "300",
                    "printing.Black Mark.Black Mark Length"},
        InvalidCase{"FractionalNumber", "q470", "/printing/Black Mark/BM Value", 30.5,
                    "printing.Black Mark.BM Value"},
        InvalidCase{"NumberBeyond32Bits", "q470", "/printing/Black Mark/Black Mark Width",
                    4294967296LL, "printing.Black Mark.Black Mark Width"},
        // Unsigned in the document, and cut to 32 bits it would be written as 3.
        InvalidCase{"UnsignedNumberBeyond32Bits", "q470", "/printing/Black Mark/Black Mark Length",
                    4294967299ULL, "printing.Black Mark.Black Mark Length"},
        // Cut to 32 bits, -4294967246 would be written as 50.
        InvalidCase{"NumberBelow32Bits", "q470", "/printing/Black Mark/Cut After Black Mark",
                    -4294967246LL, "printing.Black Mark.Cut After Black Mark"},
        InvalidCase{"CheckBoxAsNumber", "q470", "/printing/Customized Settings/Emphasized mode", 1,
                    "printing.Customized Settings.Emphasized mode"},
        InvalidCase{"MissingGroup", "q470", "/printing/Autocut & Sound", kRemoved,
                    "printing.Autocut & Sound"},
        InvalidCase{"MissingPrinting", "q470", "/printing", kRemoved, "printing"},
        InvalidCase{"ShortAddress", "q470", "/network/Ethernet Info/IP Address", "192.168.1",
                    "network.Ethernet Info.IP Address"},
        InvalidCase{"OctetAbove255", "q470", "/network/WIFI Info/Gateway IP", "172.16.256.1",
                    "network.WIFI Info.Gateway IP"},
        InvalidCase{"FiveOctets", "q470", "/network/WIFI Info/Subnet Mask", "255.255.255.0.0",
                    "network.WIFI Info.Subnet Mask"},
        InvalidCase{"SignedOctet", "q470", "/network/Ethernet Info/Gateway IP", "10.0.+0.1",
                    "network.Ethernet Info.Gateway IP"},
        InvalidCase{"TextAsNumber", "q470", "/network/Bluetooth Info/PIN-Code", 4711,
                    "network.Bluetooth Info.PIN-Code"},
        InvalidCase{"GroupNotAnObject", "q470", "/network/WIFI Info", "off", "network.WIFI Info"},
        InvalidCase{"Z3mUnknownItem", "z3m", "/menu/Byte 3/Print density", "Level 8 (120%)",
                    "menu.Byte 3.Print density"},
        InvalidCase{"Z3mListWithoutSelection", "z3m", "/menu/Byte 6/Wireless mode", nullptr,
                    "menu.Byte 6.Wireless mode"},
        InvalidCase{"Z3mCheckBoxAsText", "z3m", "/menu/Byte 8/1087", "yes", "menu.Byte 8.1087"},
        InvalidCase{"Z3mMissingMenu", "z3m", "/menu", kRemoved, "menu"},
        InvalidCase{"FamilyEdited", "q470", "/family", "z3m",
                    "family: this document holds Q470 settings but says \"z3m\"; set it back to "
                    "\"q470\""},
        InvalidCase{"KeyWithCaseTypo", "q470", "/printing/Printing system/Print Density",
                    "Level4 [100%]",
                    "printing.Printing system.Print Density: unknown key; did you mean \"Print "
                    "density\"?"},
        InvalidCase{"MisspeltGroup", "q470", "/printing/Autocut & Sund", Json::object(),
                    "printing.Autocut & Sund: unknown key; did you mean \"Autocut & Sound\"?"},
        InvalidCase{"KeyAddedAtTheTop", "q470", "/comment", "for the shop", "comment: unknown key"},
        InvalidCase{"KeyAddedToIdentity", "q470", "/identity/serial", "Q1",
                    "identity.serial: unknown key"},
        InvalidCase{"KeyInsideAnUnknownGroup", "q470", "/network/WLAN Info/SSID", "x",
                    "network.WLAN Info: unknown key; did you mean \"WIFI Info\"?"},
        InvalidCase{"Z3mUnknownCheckBox", "z3m", "/menu/Byte 8/1088", true,
                    "menu.Byte 8.1088: unknown key; did you mean \"1080\"?"},
        InvalidCase{"Z3mUnknownByte", "z3m", "/menu/Byte 9", Json::object(),
                    "menu.Byte 9: unknown key; did you mean \"Byte 0\"?"}),
    [](const auto& info) { return std::string(info.param.name); });

// An address text as a technician may type it into a document: the address it writes, or the
// refusal that names the item. Only the form `read` writes is taken, so an accepted text is
// exactly what the printer reports back.
struct AddressCase {
  // Case name, also used as the test name.
  const char* name;
  const char* text;
  // Expected 32-bit address, or nullopt when the text must be refused.
  std::optional<std::uint32_t> written;  // none: refused
  // Default refusal text; only the leading-zero cases give a message of their own.
  const char* refusal = "expected an IPv4 address such as \"192.168.10.10\"";
};

class DocumentAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DocumentAddress, IsWrittenAsTypedOrRefusedNamingTheItem) {
  const AddressCase& c = GetParam();
  Json document = validDocument("q470");
  document["network"]["Ethernet Info"]["IP Address"] = c.text;
  if (c.written) {
    const SettingsToWrite settings = settingsToWrite(document);
    EXPECT_EQ(settings.q470.network.ethernet.address, *c.written);
    // Rendering the written settings gives the typed text back, so only the canonical dotted form
    // can pass.
    EXPECT_EQ(q470DocumentJson(settings.q470)["network"]["Ethernet Info"]["IP Address"], c.text);
    return;
  }
  try {
    settingsToWrite(document);
    FAIL() << "accepted";
  } catch (const DocumentError& error) {
    // Compares the whole message, field path included.
    EXPECT_EQ(error.what(), "network.Ethernet Info.IP Address: " + std::string(c.refusal));
  }
}

constexpr const char* kOctalRisk =
    "\"192.168.10.09\" has a number with a leading zero, which some programs read as octal; "
    "write it without, such as \"192.168.10.9\"";

// Accepted: the usual form plus the all-zero and all-ones extremes. Refused: leading zeros, octets
// over 255, empty parts, spaces, extra or missing dots, signs and hex.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentAddress,
    ::testing::Values(
        AddressCase{"Usual", "192.168.10.10", ipv4(192, 168, 10, 10)},
        AddressCase{"AllZero", "0.0.0.0", 0u},
        AddressCase{"AllOnes", "255.255.255.255", 0xFFFFFFFFu},
        AddressCase{"LeadingZero", "192.168.10.09", std::nullopt, kOctalRisk},
        // inet_aton reads it as 8.0.0.1.
        AddressCase{"OctalLooking", "010.000.0.1", std::nullopt,
                    "\"010.000.0.1\" has a number with a leading zero, which some programs read "
                    "as octal; write it without, such as \"10.0.0.1\""},
        AddressCase{"Octet256", "192.168.10.256", std::nullopt},
        AddressCase{"FourDigits", "192.168.10.0010", std::nullopt},
        AddressCase{"EmptyPart", "192..10.10", std::nullopt},
        AddressCase{"Empty", "", std::nullopt},
        AddressCase{"LeadingSpace", " 192.168.10.10", std::nullopt},
        AddressCase{"SpaceInside", "192.168. 10.10", std::nullopt},
        AddressCase{"TrailingSpace", "192.168.10.10 ", std::nullopt},
        AddressCase{"TrailingDot", "192.168.10.10.", std::nullopt},
        AddressCase{"LeadingDot", ".192.168.10.10", std::nullopt},
        AddressCase{"Negative", "192.168.-1.10", std::nullopt},
        AddressCase{"Hexadecimal", "0xC0.168.10.10", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFamily, ADocumentForTheOtherFamilyIsRefused) {
  try {
    // The first argument is the document's family and the second the printer's, as the message
    // shows.
    requireSameFamily(PrinterFamily::Z3M, PrinterFamily::Q470);
    FAIL() << "accepted";
  } catch (const DocumentError& error) {
    EXPECT_STREQ(error.what(), "this document is for family Z3M; the printer is Q470");
  }
}

// A printer keeps its Black Mark distances with Black Mark off, and a write puts them back: they
// count as changes whatever the mode. Black Mark Mode itself always counts.
TEST(SettingsComparison, BlackMarkDistancesCountWhateverTheMode) {
  Q470Document printer;
  // Only Ethernet is present, so the network part adds no differences.
  printer.networkGroups = {true, false, false};
  const Json held = q470DocumentJson(printer);
  Json wanted = held;
  wanted["printing"]["Black Mark"]["Black Mark Length"] = 350;

  const SettingsComparison off = compareSettings(held, settingsToWrite(wanted));
  // The default length is 300, so one change to 350 makes exactly one difference while the mode
  // stays off.
  ASSERT_EQ(off.differences.size(), 1U);
  EXPECT_EQ(differenceText(off.differences[0]),
            "Printing / Black Mark / Black Mark Length: 300 → 350");

  // Turning the mode on as well adds a second difference.
  wanted["printing"]["Black Mark"]["Black Mark Mode"] = "Enable";
  const SettingsComparison on = compareSettings(held, settingsToWrite(wanted));
  EXPECT_EQ(on.differences.size(), 2U);

  // Switching it off is a change of its own.
  const SettingsComparison switchedOff =
      compareSettings(q470DocumentJson(settingsToWrite(wanted).q470), settingsToWrite(held));
  ASSERT_EQ(switchedOff.differences.size(), 2U);
  EXPECT_EQ(differenceText(switchedOff.differences[0]),
            "Printing / Black Mark / Black Mark Mode: Enable → Disable");
}

// What the printer only reports is part of the document; the custom switches go by their ids
// and by their names.
TEST(DocumentKeys, ReportedValuesAndBothSwitchNamesAreKnown) {
  Json q470 = q470DocumentJson(sampleQ470());
  // A value the printer only reports may be present in a document without being refused.
  q470["network"]["Bluetooth Info"]["Device Address"] = "00:11:22:33:44:55";
  EXPECT_NO_THROW(refuseUnknownKeys(q470, PrinterFamily::Q470));
  Json& switches = q470["printing"]["Customized Settings"];
  // Moves each switch from whichever key it has to the other one; sampleQ470 renders names, so
  // here they move to ids.
  for (const auto& [id, name] : {std::pair{"1087", "Emphasized mode"}, {"1086", "Tab Ignored"}}) {
    const char* now = switches.contains(id) ? id : name;
    // Copies the value under the other key before the old key is erased.
    switches[now == id ? name : id] = switches[now];
    switches.erase(now);
  }
  EXPECT_NO_THROW(refuseUnknownKeys(q470, PrinterFamily::Q470));

  Z3mDocument z3m;
  // Font versions add identity keys, and these must be known too.
  z3m.identity.fontVersions = FontVersions{"FONT1.000", std::nullopt};
  EXPECT_NO_THROW(refuseUnknownKeys(z3mDocumentJson(z3m), PrinterFamily::Z3M));
}

}  // namespace
}  // namespace z3mq
