/*
 * Connects the menu page's dialog to the menu codec and the printer link. selections and show copy
 * between the dialog controls and MenuSelections by control id. write encodes the page, logs each
 * list sent without a selection and sends the block. The buttons send the reset, setting page and
 * ASCII test requests through sendRequest.
 */
#include "legacy/menu_switch_page.h"

#include <algorithm>
#include <string>

#include "codec/text.h"
#include "legacy/codec/requests.h"
#include "legacy/menu_switch_page_template.h"
#include "legacy/send_request.h"
#include "link/link.h"

namespace z3mq {

namespace {

std::string listName(const MenuListField& field) {
  // The code page list has an empty label, so the log names it "Codepage".
  return field.label.empty() ? std::string("Codepage") : std::string(field.label);
}

}  // namespace

MenuSwitchPage::MenuSwitchPage(const Z3MShell& shell)
    : shell_(shell), dialog_(menuSwitchPageTemplate()) {
  dialog_.on(menu_page::kPrintSettingPageButton, Notification::Clicked,
             [this] { printSettingPage(); });
  dialog_.on(menu_page::kResetButton, Notification::Clicked, [this] { reset(); });
  dialog_.on(menu_page::kPrintAsciiButton, Notification::Clicked, [this] { printAscii(); });
  // Defaults in order of control id; the check boxes start unchecked.
  auto fields = kMenuListFields;
  // Sorting a copy leaves kMenuListFields in its own order, which decoding and show rely on.
  std::ranges::sort(fields, {}, &MenuListField::controlId);
  for (const MenuListField& field : fields) dialog_.select(field.controlId, field.defaultIndex);
}

MenuSelections MenuSwitchPage::selections() const {
  MenuSelections selections;
  for (const MenuListField& field : kMenuListFields) {
    // Every id here comes from the table, so selection() does not throw.
    selections.selection(field.controlId) = dialog_.selection(field.controlId);
  }
  for (std::size_t i = 0; i < kMenuCheckCount; ++i) {
    const int id = kFirstMenuCheckId + static_cast<int>(i);
    selections.checked(id) = dialog_.isChecked(id);
  }
  return selections;
}

void MenuSwitchPage::show(const MenuSelections& selections) {
  for (const MenuListField& field : kMenuListFields) {
    dialog_.select(field.controlId, selections.selection(field.controlId));
  }
  // Bit 0 (1087) first.
  for (int id = kFirstMenuCheckId + static_cast<int>(kMenuCheckCount) - 1; id >= kFirstMenuCheckId;
       --id) {
    dialog_.setChecked(id, selections.checked(id));
  }
}

void MenuSwitchPage::read() {
  sendRequest(shell_, menuReadRequest(), "menu read request");
}

void MenuSwitchPage::write() {
  const MenuEncoding encoding = encodeMenuBlock(selections());
  for (int id : encoding.unselectedListIds) {
    // For example, an unselected baud rate list logs "Baudrate has no selection: sent as 0".
    shell_.log(kZ3MNoteColour, listName(menuListField(id)) + " has no selection: sent as 0\n");
  }
  sendRequest(shell_, menuWriteRequest(encoding.block), "menu write request");
}

void MenuSwitchPage::reset() {
  sendRequest(shell_, resetRequest(), "reset request");
  shell_.log(kZ3MLogColour, "Reset Printer Device\n");
}

void MenuSwitchPage::printSettingPage() {
  sendRequest(shell_, settingPageRequest(), "setting page request");
  shell_.log(kZ3MLogColour, "Print Setting Page\n");
}

void MenuSwitchPage::printAscii() {
  // Without an opened session and a received identity the click does nothing and logs nothing.
  if (shell_.link.session().opened == 0 || !shell_.search.identityReceived) return;
  const std::span<const std::uint8_t> line = asciiTestLine();
  // The false marks the test line as expecting no answer, so sendRequest writes it directly
  // instead of marking it pending.
  sendRequest(shell_, {{line.begin(), line.end()}, false}, "ASCII test line");
}

}  // namespace z3mq
