// Saving the pages to a settings document and loading one into them, on the headless application
// with scripted printers behind the fake link and scripted file dialogs.

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window_controls.h"
#include "framed/codec/frame.h"
#include "framed/network_page_ids.h"
#include "framed/print_settings_page_ids.h"
#include "legacy/codec/menu_items.h"
#include "settings/q470_answers.h"
#include "settings/z3m_document.h"
#include "support/headless_shell.h"
#include "support/scripted_q470_printer.h"
#include "support/scripted_z3m_printer.h"
#include "ui/headless/scripted_file_dialogs.h"

namespace z3mq {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kNotReadYet =
    "No printer settings have been read yet. Connect a printer and wait until the pages show "
    "its settings.";

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class SettingsFileTest : public testing::Test {
 protected:
  SettingsFileTest() {
    directory = fs::path(testing::TempDir()) /
                testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  ~SettingsFileTest() override { fs::remove_all(directory); }

  // A Q470 printer online, identity, printing and (with the network tab once in view) network
  // settings read.
  void startQ470(HeadlessShell& on, ScriptedQ470Printer* printer = nullptr) {
    on.link.attach(0x28E9, 0x018A, printer != nullptr ? printer : &q470);
    on.start();
    on.runSearch();
    on.link.deliver();
    ASSERT_TRUE(on.dialog().userSelectTab(main_window::kTabControl, 1));
    on.link.deliver();
    ASSERT_TRUE(on.dialog().userSelectTab(main_window::kTabControl, 0));
  }
  void startZ3M(HeadlessShell& on, ScriptedZ3MPrinter* printer = nullptr) {
    on.link.attach(0x045B, 0x5311, printer != nullptr ? printer : &z3m);
    on.start();
    on.runSearch();
    on.link.deliver();
  }

  std::string path(const std::string& name) const { return (directory / name).string(); }

  void save(const std::string& to) {
    files.answerWith(to);
    shell.window().saveSettingsToFile(files);
  }
  void load(const std::string& from) {
    files.answerWith(from);
    shell.window().loadSettingsFromFile(files);
  }
  // What the pages show, as a saved document.
  std::string savedNow() {
    save(path("snapshot.json"));
    return fileText(path("snapshot.json"));
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(directory / name) << text;
  }

  fs::path directory;
  ScriptedQ470Printer q470;
  ScriptedZ3MPrinter z3m;
  ScriptedFileDialogs files;
  HeadlessShell shell;
};

TEST_F(SettingsFileTest, Q470SaveWritesTheDocumentTheClientMakesOfTheSameAnswers) {
  startQ470(shell);
  save(path("shop.json"));

  // The client's read applies the same printer's answers to each request of the chain.
  Q470Document read;
  for (const Bytes& request : shell.link.writes()) {
    for (const Message& answer : q470.answer(request)) {
      applyQ470ReadAnswer(*readFrame(answer.bytes), read);
    }
  }
  EXPECT_EQ(fileText(path("shop.json")), settingsFileText(q470DocumentJson(read)));
  EXPECT_EQ(files.lastSuggestedName(), "Q470_Q47000123.json");
  EXPECT_EQ(files.lastFilter().pattern, "*.json");
  EXPECT_TRUE(shell.messageBoxes.texts().empty());
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"shop.json"}) << "no temporary left";
}

TEST_F(SettingsFileTest, Z3MSaveWritesTheDocumentTheClientMakes) {
  startZ3M(shell);
  save(path("z3m.json"));
  const Z3mDocument expected{readInformationResponse(z3m.informationResponse()),
                             decodeMenuBlock(z3m.menu), z3m.menu};
  EXPECT_EQ(fileText(path("z3m.json")), settingsFileText(z3mDocumentJson(expected)));
  EXPECT_EQ(files.lastSuggestedName(), "Z3M-80_SN0001.json");
}

TEST_F(SettingsFileTest, SaveWithoutReadSettingsWritesNothingAndSaysWhy) {
  // No printer at all, then a Q470 whose network tab has never been in view.
  shell.start();
  save(path("none.json"));
  EXPECT_EQ(shell.messageBoxes.texts(), std::vector<std::string>{kNotReadYet});

  // Each network group the printer has must have been read.
  for (const char* firmware : {"V1.05 USE", "V1.05 USSW", "V1.05 USSB"}) {
    ScriptedQ470Printer printer(firmware);
    HeadlessShell online;
    online.link.attach(0x28E9, 0x018A, &printer);
    online.start();
    online.runSearch();
    online.link.deliver();
    files.answerWith(path("no-network.json"));
    online.window().saveSettingsToFile(files);
    ASSERT_EQ(online.messageBoxes.texts().size(), 1u) << firmware;
    EXPECT_NE(online.messageBoxes.texts()[0].find("Ethernet / Wireless"), std::string::npos);
  }

  EXPECT_EQ(files.timesAsked(), 0);
  EXPECT_TRUE(fs::is_empty(directory));
}

TEST_F(SettingsFileTest, SaveThatCannotWriteNamesThePathAndLeavesWhatWasThere) {
  startQ470(shell);
  // A folder in the way of the file, and a folder that does not exist.
  fs::create_directory(directory / "taken");
  for (const std::string& target : {path("taken"), path("missing/shop.json")}) {
    shell.messageBoxes.clear();
    save(target);
    ASSERT_EQ(shell.messageBoxes.texts().size(), 1u) << target;
    EXPECT_EQ(
        shell.messageBoxes.texts()[0].rfind("The settings could not be saved to " + target, 0), 0u);
  }
  EXPECT_TRUE(fs::is_directory(directory / "taken"));
  EXPECT_TRUE(fs::is_empty(directory / "taken"));
  EXPECT_EQ(filesIn(directory), std::vector<std::string>{"taken"}) << "no temporary left";
}

// The pages still show an unplugged printer's settings, but they are no longer a printer's.
TEST_F(SettingsFileTest, AfterThePrinterIsUnpluggedSaveAndLoadAskForNoFile) {
  startQ470(shell);
  writeFile("shop.json", savedNow());
  const int asked = files.timesAsked();
  shell.link.detach();
  shell.window().onDeviceChange(DeviceEvent{device_event::kRemoveComplete, std::nullopt});
  shell.runSearch();
  shell.messageBoxes.clear();

  save(path("stale.json"));
  load(path("shop.json"));
  EXPECT_EQ(shell.messageBoxes.texts(), (std::vector<std::string>{kNotReadYet, kNotReadYet}));
  EXPECT_EQ(files.timesAsked(), asked);
  EXPECT_FALSE(fs::exists(path("stale.json")));
}

TEST_F(SettingsFileTest, CancelledDialogsChangeNothing) {
  startQ470(shell);
  const std::string before = savedNow();
  save("");
  load("");
  EXPECT_EQ(savedNow(), before);
  EXPECT_TRUE(shell.messageBoxes.texts().empty());
}

struct BadDocument {
  const char* name;
  // The saved document of the printer, edited.
  std::function<std::string(Json)> edit;
  const char* reason;  // part of the message
};

class BadQ470Document : public SettingsFileTest, public testing::WithParamInterface<BadDocument> {};

TEST_P(BadQ470Document, IsRefusedWithItsReasonAndNothingChanges) {
  startQ470(shell);
  // Values the user typed and has not written yet stay too.
  ASSERT_TRUE(shell.page(Page::Q470Printing).userSelect(print_page::kPrintDensity, 5));
  const std::string before = savedNow();
  writeFile("bad.json", GetParam().edit(Json::parse(before)));
  shell.link.clearWrites();

  load(path("bad.json"));

  ASSERT_EQ(shell.messageBoxes.texts().size(), 1u);
  const std::string& message = shell.messageBoxes.texts()[0];
  EXPECT_EQ(message.rfind("The settings could not be loaded from " + path("bad.json"), 0), 0u)
      << message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  EXPECT_NE(message.find("Nothing was changed."), std::string::npos);
  EXPECT_EQ(savedNow(), before);
  EXPECT_TRUE(shell.link.writes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadQ470Document,
    testing::Values(
        BadDocument{"NotJson", [](Json) { return std::string("{\"family\": \"q470\",\n"); },
                    "not a JSON document"},
        BadDocument{"NotAnObject", [](Json) { return std::string("[]"); },
                    "expected a settings object"},
        BadDocument{"FarTooLarge",
                    [](Json d) {
                      d["printing"]["Printing system"]["Print density"] = std::string(2 << 20, 'x');
                      return d.dump(2);
                    },
                    "too large for a settings document (more than 1024 KB)"},
        // A document's own text is shown cut: the message box stays readable.
        BadDocument{"HugeItem",
                    [](Json d) {
                      d["printing"]["Printing system"]["Print density"] = std::string(500000, 'x');
                      return d.dump(2);
                    },
                    "unknown item \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (500000 bytes)\""},
        BadDocument{"OtherFamily",
                    [](Json) {
                      return settingsFileText(z3mDocumentJson({{}, decodeMenuBlock({})}));
                    },
                    "this document is for family Z3M; the printer is Q470"},
        BadDocument{"TypoInAKey",
                    [](Json d) {
                      Json& serial = d["printing"]["Serial Settings"];
                      serial["Baud rate"] = serial["Baudrate"];
                      serial.erase("Baudrate");
                      return d.dump(2);
                    },
                    "Baud rate"},
        BadDocument{"ItemNotInTheList",
                    [](Json d) {
                      d["printing"]["Printing system"]["Print density"] = "Level9 [125%]";
                      return d.dump(2);
                    },
                    "Print density"},
        // A value the document can hold but WRITE's checks refuse, late in the document:
        // the printing page must not have been touched either.
        BadDocument{"ShortSsid",
                    [](Json d) {
                      d["printing"]["Printing system"]["Print density"] = "Level1 [85%]";
                      d["network"]["WIFI Info"]["SSID"] = "";
                      return d.dump(2);
                    },
                    "SSID"},
        // No edit control can hold a control character, so no loaded text may bring one.
        BadDocument{"NulInTheSsid",
                    [](Json d) {
                      d["printing"]["Printing system"]["Print density"] = "Level1 [85%]";
                      d["network"]["WIFI Info"]["SSID"] = std::string("Shop\0Till", 9);
                      return d.dump(2);
                    },
                    "network.WIFI Info.SSID: holds the control character U+0000"},
        BadDocument{"DeleteInThePassword",
                    [](Json d) {
                      d["network"]["WIFI Info"]["Password"] = "geheim12\x7f";
                      return d.dump(2);
                    },
                    "network.WIFI Info.Password: holds the control character U+007F"},
        BadDocument{"MissingNetworkGroup",
                    [](Json d) {
                      d["network"].erase("WIFI Info");
                      return d.dump(2);
                    },
                    "network.WIFI Info: missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, LoadWithoutAPrinterAsksForNoFile) {
  shell.start();
  load(path("any.json"));
  EXPECT_EQ(shell.messageBoxes.texts(), std::vector<std::string>{kNotReadYet});
  EXPECT_EQ(files.timesAsked(), 0);
}

TEST_F(SettingsFileTest, Q470LoadThenWriteSendsWhatTypingTheSameChangesSends) {
  // Typed: a print density and a Black Mark length written on the printing tab, then an SSID on
  // the network tab.
  HeadlessShell typed;
  startQ470(typed);
  Dialog& printing = typed.page(Page::Q470Printing);
  ASSERT_TRUE(printing.userSelect(print_page::kPrintDensity, 2));
  ASSERT_TRUE(printing.userSetText(print_page::kBlackMarkLength, "350"));
  typed.link.clearWrites();
  typed.window().write();
  const std::vector<Bytes> typedPrinting = typed.link.writes();
  ASSERT_TRUE(typed.dialog().userSelectTab(main_window::kTabControl, 1));
  typed.link.deliver();
  ASSERT_TRUE(typed.page(Page::Q470Network).userSetText(network_page::kSsid, "ShopFloor"));
  typed.link.clearWrites();
  typed.window().write();
  const std::vector<Bytes> typedNetwork = typed.link.writes();

  startQ470(shell);
  Json document = Json::parse(savedNow());
  document["printing"]["Printing system"]["Print density"] = "Level3 [95%]";
  document["printing"]["Black Mark"]["Black Mark Length"] = 350;
  document["network"]["WIFI Info"]["SSID"] = "ShopFloor";
  writeFile("shop.json", document.dump(2));
  shell.link.clearWrites();
  load(path("shop.json"));
  EXPECT_TRUE(shell.link.writes().empty());  // nothing before WRITE
  shell.window().write();
  EXPECT_EQ(shell.link.writes(), typedPrinting);

  // Selecting the network tab reads the printer's network settings again: load once more there.
  ASSERT_TRUE(shell.dialog().userSelectTab(main_window::kTabControl, 1));
  shell.link.deliver();
  load(path("shop.json"));
  shell.link.clearWrites();
  shell.window().write();
  EXPECT_EQ(shell.link.writes(), typedNetwork);
  EXPECT_FALSE(typedNetwork.empty());
}

// A document saved from a printer with Wi-Fi, loaded for one without: its Wi-Fi fields stay as
// they were, as WRITE would not send them either.
TEST_F(SettingsFileTest, LoadLeavesTheGroupsThePrinterLacks) {
  ScriptedQ470Printer ethernetOnly("V1.05 USE");
  startQ470(shell, &ethernetOnly);
  const std::string ssid(shell.page(Page::Q470Network).text(network_page::kSsid));
  Q470Document withWifi;
  withWifi.networkGroups = {true, true, false};
  withWifi.network.wifi.ssid = "Elsewhere";
  withWifi.network.wifi.password = Secret("correct horse");
  Json document = Json::parse(savedNow());
  document["network"]["WIFI Info"] = q470DocumentJson(withWifi)["network"]["WIFI Info"];
  writeFile("wifi.json", document.dump(2));
  shell.messageBoxes.clear();

  load(path("wifi.json"));
  ASSERT_EQ(shell.messageBoxes.texts().size(), 1u);
  EXPECT_EQ(shell.messageBoxes.texts()[0].rfind("The settings of ", 0), 0u)
      << shell.messageBoxes.texts()[0];
  EXPECT_EQ(shell.page(Page::Q470Network).text(network_page::kSsid), ssid);
}

TEST_F(SettingsFileTest, Z3MLoadThenWriteSendsWhatTypingTheSameChangesSends) {
  const int list = kMenuListFields[1].controlId;
  // A printer of its own: a Z3M printer keeps what is written to it.
  ScriptedZ3MPrinter typedPrinter;
  HeadlessShell typed;
  startZ3M(typed, &typedPrinter);
  ASSERT_TRUE(typed.page(Page::MenuSwitch).userSelect(list, 0));
  ASSERT_TRUE(typed.page(Page::MenuSwitch).userClick(1087));
  typed.link.clearWrites();
  typed.window().write();

  startZ3M(shell);
  const std::string read = savedNow();
  ASSERT_TRUE(shell.page(Page::MenuSwitch).userSelect(list, 0));
  ASSERT_TRUE(shell.page(Page::MenuSwitch).userClick(1087));
  save(path("changed.json"));
  writeFile("read.json", read);
  load(path("read.json"));  // back to what was read
  ASSERT_NE(savedNow(), fileText(path("changed.json")));
  load(path("changed.json"));
  shell.link.clearWrites();
  shell.window().write();
  EXPECT_EQ(shell.link.writes(), typed.link.writes());
  EXPECT_FALSE(typed.link.writes().empty());
}

// WRITE first saves what the printer held at its last read, whatever the pages show now (a loaded
// file included), bits no control covers too; a backup that cannot be saved stops the WRITE.
TEST_F(SettingsFileTest, WriteBacksUpWhatThePrinterHeldAndStopsWhenItCannot) {
  z3m.menu[1] |= 0x07;              // bits no control covers
  const MenuBlock held = z3m.menu;  // the WRITE below changes the printer's
  startZ3M(shell);
  ASSERT_TRUE(shell.page(Page::MenuSwitch).userSelect(kMenuListFields[1].controlId, 0));
  shell.link.clearWrites();
  shell.backupFailure = "disk full";
  shell.window().write();
  EXPECT_TRUE(shell.link.writes().empty());
  ASSERT_EQ(shell.messageBoxes.texts().size(), 1u);
  EXPECT_EQ(shell.messageBoxes.texts()[0],
            "The printer's settings could not be backed up: disk full.");

  shell.backupFailure.reset();
  shell.window().write();
  EXPECT_FALSE(shell.link.writes().empty());
  ASSERT_EQ(shell.backups.size(), 1u);
  const Json& backup = shell.backups[0];
  EXPECT_EQ(backup, z3mDocumentJson({readInformationResponse(z3m.informationResponse()),
                                     decodeMenuBlock(held), held}));
  EXPECT_EQ(z3mRawBlock(backup), held);
  EXPECT_NE(z3m.menu, held);
  const auto& lines = shell.window().log().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const ColouredText& line) {
    return line.text.starts_with("Backup of the printer's settings (SN " +
                                 readInformationResponse(z3m.informationResponse()).serialNumber +
                                 ") saved to backups/1.json; to put them back: z3mq --device ") &&
           line.text.ends_with(" write backups/1.json\n");
  }));
}

TEST_F(SettingsFileTest, Q470WriteBacksUpThePrintingSettingsAsRead) {
  startQ470(shell);
  const std::string read = savedNow();
  ASSERT_TRUE(shell.page(Page::Q470Printing).userSelect(print_page::kBaudRate, 0));
  shell.window().write();
  ASSERT_EQ(shell.backups.size(), 1u);
  EXPECT_EQ(settingsFileText(shell.backups[0]), read);
}

TEST_F(SettingsFileTest, Z3MRefusesAQ470Document) {
  startZ3M(shell);
  const std::string before = savedNow();
  writeFile("q470.json", settingsFileText(q470DocumentJson({})));
  load(path("q470.json"));
  ASSERT_EQ(shell.messageBoxes.texts().size(), 1u);
  EXPECT_NE(shell.messageBoxes.texts()[0].find("this document is for family Q470"),
            std::string::npos);
  EXPECT_EQ(savedNow(), before);
}

}  // namespace
}  // namespace z3mq
