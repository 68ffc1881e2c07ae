/*
 * Builds the dialog template of the printing settings page: six group boxes whose insides a
 * RowLayout fills with labels above fields, two lists placed in areas just below their groups, two
 * hidden lists, eight check boxes and two buttons at fixed rectangles. printSettingsPageTemplate
 * creates the 440 × 240 DLU page in "MS Shell Dlg" 8 and runs each builder in turn on the one
 * control list, so the controls come in that order.
 */
#include "framed/print_settings_page_template.h"

#include <array>
#include <string>
#include <vector>

#include "framed/codec/print_setting_lists.h"
#include "framed/print_settings_page_ids.h"
#include "framed/template_layout.h"

namespace z3mq {
namespace {

using namespace print_page;

// Dialog units between the bottom of a group box and the area placed under it by below().
constexpr int kBelowGroupGap = 3;
// Room reserved right of each Black Mark field for its range hint, such as "50~500mm".
constexpr int kHintWidth = 40;

// Its text comes from the page's fields when the page initialises.
ControlTemplate centredEdit(int id, bool disabled) {
  return {.id = id, .kind = ControlKind::Edit, .style = {.disabled = disabled, .centred = true}};
}

// Item i of the Codepage list is the text of row i of kCodePages, in table order.
std::vector<std::string> codePageItems() {
  std::vector<std::string> items;
  for (const CodePageRow& row : kCodePages) items.emplace_back(row.text);
  return items;
}

// An area starting just under the box with the given width and no height of its own: for the
// Interface box {114, 128, 87, 47} and width 91 it is {114, 178, 91, 0}, since 128 + 47 + 3 = 178.
RectDlu below(RectDlu box, int width) {
  return {box.x, box.y + box.h + kBelowGroupGap, width, 0};
}

void fontSystem(std::vector<ControlTemplate>& c) {
  RowLayout rows(c, addGroupBox(c, "Font system", {9, 7, 97, 116}), RowLayout::Label::Above);
  rows.row("Codepage type", dropDownList(kCodePageType, itemsOf(kCodePageTypeItems)));
  rows.row("Codepage", dropDownList(kCodePage, codePageItems()));
  rows.row("Multi-Language font",
           dropDownList(kMultiLanguageFont, itemsOf(kMultiLanguageFontItems)));
  rows.row("International character set",
           dropDownList(kInternationalCharacterSet, itemsOf(kInternationalCharacterSetItems)));
}

void serialSettings(std::vector<ControlTemplate>& c) {
  RowLayout rows(c, addGroupBox(c, "Serial Settings", {10, 128, 97, 97}), RowLayout::Label::Above);
  rows.row("Baudrate", dropDownList(kBaudRate, itemsOf(kBaudRateItems)));
  rows.row("Parity bit", dropDownList(kParity, itemsOf(kParityItems)));
  rows.row("Handshaking", dropDownList(kHandshaking, itemsOf(kHandshakingItems)));
  // Data bits and stop bits exist on the page but are never shown.
  ControlTemplate dataBits = dropDownList(kDataBits, itemsOf(kDataBitsItems), {.hidden = true});
  dataBits.rect = {115, 215, 40, kFieldHeight};
  ControlTemplate stopBits = dropDownList(kStopBits, itemsOf(kStopBitsItems), {.hidden = true});
  stopBits.rect = {159, 215, 40, kFieldHeight};
  c.push_back(std::move(dataBits));
  c.push_back(std::move(stopBits));
}

void printingSystem(std::vector<ControlTemplate>& c) {
  RowLayout rows(c, addGroupBox(c, "Printing system", {113, 7, 89, 121}), RowLayout::Label::Above);
  rows.row("Printing speed", dropDownList(kPrintingSpeed, itemsOf(kPrintingSpeedItems)));
  rows.row("Paper width", dropDownList(kPaperWidth, itemsOf(kPaperWidthItems)));
  rows.row("Column", dropDownList(kColumn, itemsOf(kColumnItems)));
  rows.row("Print density", dropDownList(kPrintDensity, itemsOf(kPrintDensityItems)));
}

void interface(std::vector<ControlTemplate>& c) {
  constexpr RectDlu kBox{114, 128, 87, 47};
  RowLayout rows(c, addGroupBox(c, "Interface", kBox), RowLayout::Label::Above);
  rows.row("USB mode", dropDownList(kUsbMode, itemsOf(kUsbModeItems)));
  // Below the box, as wide as the room up to the next group.
  RowLayout under(c, below(kBox, 91), RowLayout::Label::Above);
  under.row("Handshaking Operation",
            dropDownList(kHandshakingOperation, itemsOf(kHandshakingOperationItems)));
}

void autocutAndSound(std::vector<ControlTemplate>& c) {
  constexpr RectDlu kBox{208, 8, 103, 148};
  // "&&" shows as one ampersand.
  RowLayout rows(c, addGroupBox(c, "Autocut && Sound", kBox), RowLayout::Label::Above);
  rows.row("Error sound", dropDownList(kErrorSound, itemsOf(kSoundItems)));
  rows.row("Print finish sound", dropDownList(kPrintFinishSound, itemsOf(kSoundItems)));
  rows.row("External buzzer pattern",
           dropDownList(kExternalBuzzerPattern, itemsOf(kExternalBuzzerPatternItems)));
  rows.row("Auto Cut mode", dropDownList(kAutoCutMode, itemsOf(kAutoCutModeItems)));
  rows.row("Near Sensor Sound", dropDownList(kNearSensorSound, itemsOf(kNearSensorSoundItems)));
  // For the Autocut box {208, 8, 103, 148} this area starts at y 159 with the box's width of 103.
  RowLayout under(c, below(kBox, kBox.w), RowLayout::Label::Above);
  under.row("Paper Saving Mode", dropDownList(kPaperSavingMode, itemsOf(kPaperSavingModeItems)));
}

void blackMark(std::vector<ControlTemplate>& c) {
  // No label width, as labels sit above their fields; the hint width keeps room for the range
  // texts of the distance rows.
  RowLayout rows(c, addGroupBox(c, "Black Mark", {317, 8, 103, 164}), RowLayout::Label::Above, 0,
                 kHintWidth);
  rows.row("Black Mark Mode",
           dropDownList(kBlackMarkMode, itemsOf(kBlackMarkModeItems), {.sorted = true}));
  // The four distance edits start disabled and BM Value enabled, as the page's constructor also
  // sets them.
  rows.row("Black Mark Length", centredEdit(kBlackMarkLength, true), "50~500mm");
  rows.row("Black Mark Width", centredEdit(kBlackMarkWidth, true), "3~30mm");
  rows.row("Print After Black Mark", centredEdit(kPrintAfterBlackMark, true), "-12~500mm");
  rows.row("Cut After Black Mark", centredEdit(kCutAfterBlackMark, true), "-23~500mm");
  rows.row("BM Value", centredEdit(kBmValue, false));
}

void customizedSettings(std::vector<ControlTemplate>& c) {
  addGroupBox(c, "Customized Settings", {222, 187, 98, 29});
  // Eight check boxes in one row at y 200, 10 DLU apart: i = 0 sits at x 232 and i = 7 at x 302,
  // each 9 wide, inside the box spanning x 222 to 320.
  for (int i = 0; i < 8; ++i) {
    c.push_back({.id = kFirstCustomSwitch + i,
                 .kind = ControlKind::CheckBox,
                 .rect = {232 + 10 * i, 200, 9, 10}});
  }
}

void buttons(std::vector<ControlTemplate>& c) {
  // Both buttons sit at fixed places under the Black Mark group, whose box ends at y 172.
  c.push_back({.id = kPrintSettingPageButton,
               .kind = ControlKind::PushButton,
               .text = "Print Setting Page",
               .rect = {341, 174, 80, 24}});
  c.push_back({.id = kPrintAsciiButton,
               .kind = ControlKind::PushButton,
               .text = "Print ASCII",
               .rect = {341, 200, 80, 23}});
}

}  // namespace

DialogTemplate printSettingsPageTemplate() {
  DialogTemplate page{.id = print_page::kTemplateId,
                      .widthDlu = 440,
                      .heightDlu = 240,
                      .font = {"MS Shell Dlg", 8}};
  // Every builder appends to this one list; the view later draws group boxes behind the rest,
  // whatever their place here.
  auto& c = page.controls;
  fontSystem(c);
  serialSettings(c);
  printingSystem(c);
  interface(c);
  autocutAndSound(c);
  blackMark(c);
  customizedSettings(c);
  buttons(c);
  return page;
}

}  // namespace z3mq
