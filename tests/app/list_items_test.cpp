// Every item of every drop-down list of every window, written out as the technician reads it.
// A typo, a missing item or two swapped rows changes what a printer is told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_window_template.h"
#include "framed/network_page_template.h"
#include "framed/print_settings_page_template.h"
#include "legacy/menu_switch_page_template.h"
#include "legacy/z3m_network_page_template.h"
#include "ui/dialog.h"

namespace z3mq {
namespace {

using Items = std::vector<std::string>;

// One drop-down list to check: the page template it lives on, the control id within that template,
// and the texts it must hold in order. Ids are unique only inside a template: 1166 is the codepage
// list on both settings pages but the Ethernet DHCP list on both network pages, so it takes the
// page and the id together to name a list.
struct ListCase {
  // Becomes the test's name suffix through the name generators below; gtest needs it unique within
  // one instantiation and made only of letters, digits and underscores.
  const char* name;
  // Called inside each test, so every case builds its own fresh dialog from the template instead
  // of sharing one.
  std::function<DialogTemplate()> page;
  // Passed straight to Dialog::items; if the template renumbers a control, the case reads whatever
  // list now has this id.
  int id;
  // The expected texts, exact in spelling, case and punctuation; vector equality also checks the
  // count and the order of every entry.
  Items items;
};

// Parameterised over ListCase; each INSTANTIATE_TEST_SUITE_P below adds one page's lists, and its
// prefix keeps same-named cases on different pages apart, such as WirelessMode on the menu switch
// page and on the Z3M network page.
class ListItems : public testing::TestWithParam<ListCase> {};

// Builds the page from its template and compares the list's items with the expected ones; on
// failure gtest prints both whole vectors.
TEST_P(ListItems, AreTheWindowsOwnTextsInOrder) {
  // Built from the template alone, with no link or printer involved, so the check covers what the
  // template itself puts in the list.
  const Dialog page(GetParam().page());
  EXPECT_EQ(page.items(GetParam().id), GetParam().items);
}

// Shared by the error sound lists of both settings pages and by the Q470 print finish sound list,
// so editing it changes all three cases at once. The Z3M print finish sound list differs in its
// last item, so it is written out in full.
const Items kNoSoundInternalExternalBuzzer{"No Sound", "Internal Buzzer", "External Buzzer"};
// Both the Ethernet and the Wi-Fi DHCP lists of both network pages use these two texts in this
// order.
const Items kDhcp{"Dynamic IP", "Static IP"};
// Used by the three interface switches of the menu switch page and by the Q470 black mark mode;
// the paper saving list also starts with Disable but has more items, so it is written out.
const Items kDisableEnable{"Disable", "Enable"};

// The main window has a single list, so this instantiation has one case; mainWindowTemplate is
// passed as a function and converted to the std::function field.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ListItems,
    testing::Values(ListCase{
        "BaudRate", mainWindowTemplate, 1001, {"9600", "19200", "38400", "57600", "115200"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Z3M menu switch page. Its codepage list skips page numbers, so an item's position is not its
// page number: Page 15 ISO8859-7 is the seventh item, at index 6, right after Page 0 to Page 5.
// The parity list here runs None, Even, Odd, the reverse of the Q470 settings page's order, so the
// two pages' lists cannot share a constant.
INSTANTIATE_TEST_SUITE_P(
    Z3mMenuSwitchPage, ListItems,
    testing::Values(
        ListCase{"Codepage",
                 menuSwitchPageTemplate,
                 1166,
                 {"Page 0 PC437",    "Page 1 Katakana", "Page 2 PC850",      "Page 3 PC860",
                  "Page 4 PC863",    "Page 5 PC865",    "Page 15 ISO8859-7", "Page 16 WPC1252",
                  "Page 17 PC866",   "Page 18 PC852",   "Page 19 PC858",     "Page 20 Thai 42",
                  "Page 21 Thai 11", "Page 23 Thai 14", "Page 24 Thai 16",   "Page 26 Thai 18",
                  "Page 27 PC874",   "Page 41 PC737",   "Page 42 PC775",     "Page 43 PC855",
                  "Page 44 PC857",   "Page 45 PC861",   "Page 46 PC862",     "Page 47 PC864",
                  "Page 48 PC869",   "Page 50 PC1250",  "Page 51 PC1251",    "Page 53 PC1253",
                  "Page 54 PC1254",  "Page 55 PC1255",  "Page 56 PC1256",    "Page 57 PC1257",
                  "Page 58 PC1258",  "Page 60 Farsi"}},
        ListCase{"InternationalCharaterSet",
                 menuSwitchPageTemplate,
                 1182,
                 {"U.S.A.", "France", "Germany", "U.K.", "Denmark I", "Sweden", "Italy", "Spain I",
                  "Japan", "Norway", "Denmark II", "Spain II", "Latin America", "Korea",
                  "Slovenia / Croatia", "China", "Vietnam", "Arabia"}},
        ListCase{"SwapHalfFont", menuSwitchPageTemplate, 1270, {"Default", "Swap A+B and C+D"}},
        ListCase{"FullFontSelection", menuSwitchPageTemplate, 1271, {"A: 24x24", "B: 26x26"}},
        ListCase{"CodepageType",
                 menuSwitchPageTemplate,
                 1272,
                 {"Single byte country", "Double byte country"}},
        ListCase{"MultiLanguageFont",
                 menuSwitchPageTemplate,
                 1273,
                 {"Korean (KS5601)", "Japanese (SHIFT-JIS)", "Traditional chinese",
                  "Simplified chinese"}},
        ListCase{"PrintingSpeed",
                 menuSwitchPageTemplate,
                 1184,
                 {"Level1 (150mm/s)", "Level2 (180mm/s)", "Level3 (200mm/s)", "Level4 (250mm/s)"}},
        ListCase{"PaperWidth", menuSwitchPageTemplate, 1187, {"80mm (3inch)", "58mm (2inch)"}},
        ListCase{"ColumnEmulation", menuSwitchPageTemplate, 1180, {"42/32 CPL", "48/35 CPL"}},
        ListCase{"PrintDensity",
                 menuSwitchPageTemplate,
                 1188,
                 {"Level 1 (85%)", "Level 2 (90%)", "Level 3 (95%)", "Level 4 (100%)",
                  "Level 5 (105%)", "Level 6 (110%)", "Level 7 (115%)"}},
        ListCase{"ErrorSound", menuSwitchPageTemplate, 1194, kNoSoundInternalExternalBuzzer},
        ListCase{"PrintFinishSound",
                 menuSwitchPageTemplate,
                 1195,
                 {"No Sound", "Internal Buzzer", "External Melody"}},
        ListCase{"NearSensorSound",
                 menuSwitchPageTemplate,
                 1217,
                 {"Off (No sound)", "Internal Sound", "External Sound"}},
        ListCase{"AutoCutMode",
                 menuSwitchPageTemplate,
                 1218,
                 {"Programable", "Full cut", "Partial Cut"}},
        ListCase{"Baudrate",
                 menuSwitchPageTemplate,
                 1247,
                 {"2400", "4800", "9600", "19200", "38400", "57600", "115200"}},
        ListCase{"ParityBit", menuSwitchPageTemplate, 1248, {"None", "Even", "Odd"}},
        ListCase{"Handshaking", menuSwitchPageTemplate, 1249, {"XON/XOFF", "RTS/CTS"}},
        ListCase{"UsbInterface", menuSwitchPageTemplate, 1250, kDisableEnable},
        ListCase{"UsbMode", menuSwitchPageTemplate, 1251, {"CDC", "PRINTER"}},
        ListCase{"EthernetInterface", menuSwitchPageTemplate, 1252, kDisableEnable},
        ListCase{"BluetoothInterface", menuSwitchPageTemplate, 1253, kDisableEnable},
        ListCase{"WirelessMode",
                 menuSwitchPageTemplate,
                 1254,
                 {"WiFi SoftAP", "WiFi Station", "BT Classic"}},
        ListCase{"PaperType",
                 menuSwitchPageTemplate,
                 1255,
                 {"TF50KS-E2D", "TF60KS-E", "P220VBB-1", "PD160R", "PD160R-63", "KT48FA",
                  "Alpha400-2.1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Z3M network page: its Ethernet list again sits at 1166, and its wireless mode list offers
// four choices where the menu switch page's list of the same name offers three.
INSTANTIATE_TEST_SUITE_P(
    Z3mNetworkPage, ListItems,
    testing::Values(
        ListCase{"EthernetDhcpMode", z3mNetworkPageTemplate, 1166, kDhcp},
        ListCase{"WirelessMode",
                 z3mNetworkPageTemplate,
                 1180,
                 {"WiFi SoftAP", "WiFi Station", "Bluetooth Classic", "Bluetooth Classic+BLE"}},
        ListCase{"WifiDhcpMode", z3mNetworkPageTemplate, 1182, kDhcp},
        // A sorted list: the printer's authentication byte indexes this order.
        ListCase{"Authentication",
                 z3mNetworkPageTemplate,
                 1184,
                 {"OPEN", "PA2_Enterprise", "WEP", "WPA_PSK", "WPA_WPA2_PSK", "WPA2_PSK"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Q470 printing settings page, the largest set. Several lists share a name with a menu switch
// page list but not its contents or id: codepage has 36 entries against 34 and writes ISO8859_7
// with an underscore, baud rate runs from 4800 to 921600, auto cut mode has two items instead of
// three, and printing speed is 1218 here but 1184 there.
INSTANTIATE_TEST_SUITE_P(
    Q470PrintingSettingsPage, ListItems,
    testing::Values(
        ListCase{"CodepageType",
                 printSettingsPageTemplate,
                 1253,
                 {"Single byte country", "Double byte country"}},
        ListCase{"Codepage",
                 printSettingsPageTemplate,
                 1166,
                 {"Page 0 PC437",    "Page 1 Katakana", "Page 2 PC850",      "Page 3 PC860",
                  "Page 4 PC863",    "Page 5 PC865",    "Page 15 ISO8859_7", "Page 16 WPC1252",
                  "Page 17 PC866",   "Page 18 PC852",   "Page 19 PC858",     "Page 20 Thai 42",
                  "Page 21 Thai 11", "Page 23 Thai 14", "Page 24 Thai 16",   "Page 26 Thai 18",
                  "Page 30 TCVN-3",  "Page 31 TCVN-3",  "Page 32 PC720",     "Page 40 ISO8859-15",
                  "Page 41 PC737",   "Page 42 PC775",   "Page 43 PC855",     "Page 44 PC857",
                  "Page 46 PC862",   "Page 47 PC864",   "Page 50 PC1250",    "Page 51 PC1251",
                  "Page 53 PC1253",  "Page 54 PC1254",  "Page 55 PC1255",    "Page 56 PC1256",
                  "Page 57 PC1257",  "Page 58 PC1258",  "Page 60 Farsi",     "Page 61 Armenia"}},
        ListCase{"MultiLanguageFont",
                 printSettingsPageTemplate,
                 1273,
                 {"Korean (KS5601)", "Japanese (SHIFT-JIS)", "Traditional chinese",
                  "Simplified chinese", "UTF-8", "UNICODE"}},
        ListCase{"InternationalCharacterSet",
                 printSettingsPageTemplate,
                 1251,
                 {"U.S.A.", "France", "Germany", "U.K.", "Denmark I", "Sweden", "Italy", "Spain I",
                  "Japan", "Norway", "Denmark II", "Spain II", "Latin America", "Korea",
                  "Slovenia / Croatia", "China", "Vietnam", "Arabia"}},
        ListCase{
            "Baudrate",
            printSettingsPageTemplate,
            1180,
            {"4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"}},
        ListCase{"ParityBit", printSettingsPageTemplate, 1182, {"None", "Odd", "Even"}},
        ListCase{"Handshaking", printSettingsPageTemplate, 1188, {"NONE", "XON/XOFF", "HARDWARE"}},
        ListCase{"DataBits", printSettingsPageTemplate, 1184, {"8 bit", "9 bit"}},
        ListCase{"StopBits", printSettingsPageTemplate, 1187, {"1 bit", "2 bit"}},
        ListCase{"PrintingSpeed",
                 printSettingsPageTemplate,
                 1218,
                 {"Level1 [250mm/s]", "Level2 [300mm/s]", "Level3 [350mm/s]", "Level4 [400mm/s]"}},
        ListCase{"PaperWidth",
                 printSettingsPageTemplate,
                 1247,
                 {"80mm (3inch)", "58mm (2inch)", "50mm (2inch)"}},
        ListCase{"Column", printSettingsPageTemplate, 1248, {"42/32 CPL", "48/35 CPL"}},
        ListCase{"PrintDensity",
                 printSettingsPageTemplate,
                 1249,
                 {"Level1 [85%]", "Level2 [90%]", "Level3 [95%]", "Level4 [100%]", "Level5 [105%]",
                  "Level6 [110%]", "Level7 [115%]", "Level8 [120%]"}},
        ListCase{"UsbMode", printSettingsPageTemplate, 1250, {"Serial Emulate", "Actual USB"}},
        ListCase{"HandshakingOperation",
                 printSettingsPageTemplate,
                 1270,
                 {"Offline/Receive buffer full", "Receive buffer full"}},
        ListCase{"ErrorSound", printSettingsPageTemplate, 1217, kNoSoundInternalExternalBuzzer},
        ListCase{"PrintFinishSound", printSettingsPageTemplate, 1195,
                 kNoSoundInternalExternalBuzzer},
        ListCase{"ExternalBuzzerPattern",
                 printSettingsPageTemplate,
                 1252,
                 {"pattern1", "pattern2", "pattern3"}},
        ListCase{"AutoCutMode", printSettingsPageTemplate, 1194, {"No cut", "Partial Cut"}},
        ListCase{"NearSensorSound", printSettingsPageTemplate, 1255, {"Off", "On"}},
        ListCase{"PaperSavingMode",
                 printSettingsPageTemplate,
                 1254,
                 {"Disable", "Level1", "Level2", "Level3"}},
        ListCase{"BlackMarkMode", printSettingsPageTemplate, 1271, kDisableEnable}),
    [](const auto& info) { return std::string(info.param.name); });

// The Q470 network page. Its security protocol list holds three of the six Z3M authentication
// texts in the same relative order, and its mode list uses the short forms STA and AP.
INSTANTIATE_TEST_SUITE_P(
    Q470NetworkPage, ListItems,
    testing::Values(
        ListCase{"EthernetDhcpMode", networkPageTemplate, 1166, kDhcp},
        ListCase{"Mode", networkPageTemplate, 1180, {"STA", "AP"}},
        ListCase{"WifiDhcpMode", networkPageTemplate, 1182, kDhcp},
        ListCase{"SecurityProtocol", networkPageTemplate, 1184, {"OPEN", "WPA_PSK", "WPA2_PSK"}},
        ListCase{"Encrytion", networkPageTemplate, 1187, {"AES", "TPIK"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace z3mq
