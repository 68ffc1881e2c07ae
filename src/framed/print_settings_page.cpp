/*
 * Runs the printing settings page: a Dialog made from its template, whose drop-down lists and
 * eight custom switch check boxes hold most of the settings, while the five Black Mark values live
 * in members bound to their edits through PageFields. The constructor binds those members, shows
 * start values taken from a default PrintSettings and wires the handlers. values() gathers the
 * lists, switches, members and enabling into one PrintSettings; applyAnswer decodes one read
 * answer into the current values and shows the part it changed. Choosing a Black Mark mode or
 * editing a Black Mark field runs a read-then-write round trip through fields_, so the members
 * follow the edits.
 */
#include "framed/print_settings_page.h"

#include <array>

#include "codec/text.h"
#include "framed/codec/maintenance.h"
#include "framed/codec/print_settings_decode.h"
#include "framed/framed_request_sender.h"
#include "framed/print_settings_page_ids.h"
#include "framed/print_settings_page_template.h"

namespace z3mq {
namespace {

using namespace print_page;

// Pairs a drop-down list's control id with the PrintSettings member that holds its selected item
// index, so one table serves initialisation, values() and showSelections.
struct ListBinding {
  int id;
  // A pointer to member: settings.*value reads or writes that field of any PrintSettings.
  int PrintSettings::*value;
};

// Every list of the page, in the order initialisation selects their start items.
constexpr std::array kLists{
    ListBinding{kCodePageType, &PrintSettings::codePageType},
    ListBinding{kCodePage, &PrintSettings::codePage},
    ListBinding{kMultiLanguageFont, &PrintSettings::multiLanguageFont},
    ListBinding{kInternationalCharacterSet, &PrintSettings::internationalCharacterSet},
    ListBinding{kBaudRate, &PrintSettings::baudRate},
    ListBinding{kParity, &PrintSettings::parity},
    ListBinding{kDataBits, &PrintSettings::dataBits},
    ListBinding{kStopBits, &PrintSettings::stopBits},
    ListBinding{kHandshaking, &PrintSettings::handshaking},
    ListBinding{kAutoCutMode, &PrintSettings::autoCutMode},
    ListBinding{kPrintFinishSound, &PrintSettings::printFinishSound},
    ListBinding{kErrorSound, &PrintSettings::errorSound},
    ListBinding{kPrintingSpeed, &PrintSettings::printingSpeed},
    ListBinding{kPaperWidth, &PrintSettings::paperWidth},
    ListBinding{kColumn, &PrintSettings::column},
    ListBinding{kPrintDensity, &PrintSettings::printDensity},
    ListBinding{kUsbMode, &PrintSettings::usbMode},
    ListBinding{kExternalBuzzerPattern, &PrintSettings::externalBuzzerPattern},
    ListBinding{kNearSensorSound, &PrintSettings::nearSensorSound},
    ListBinding{kPaperSavingMode, &PrintSettings::paperSavingMode},
    ListBinding{kHandshakingOperation, &PrintSettings::handshakingOperation},
    ListBinding{kBlackMarkMode, &PrintSettings::blackMarkMode},
};

// The Black Mark group, in the order it is enabled and exchanged.
constexpr std::array kBlackMarkFields{kBlackMarkLength, kBlackMarkWidth, kPrintAfterBlackMark,
                                      kCutAfterBlackMark, kBmValue};

// The custom switches have consecutive ids: index 0 is kFirstCustomSwitch, index 7 is
// kFirstCustomSwitch + 7, matching the eight check boxes the template creates.
constexpr int customSwitchId(std::size_t index) {
  return kFirstCustomSwitch + static_cast<int>(index);
}

}  // namespace

// The five Black Mark members start from a default PrintSettings; fields_ is built from dialog_,
// so it needs dialog_ constructed first.
PrintSettingsPage::PrintSettingsPage(Link& link, Q470Window& window,
                                     MessageBoxService& messageBoxes)
    : link_(link),
      window_(window),
      dialog_(printSettingsPageTemplate()),
      blackMarkLengthMm_(PrintSettings{}.blackMarkLengthMm),
      blackMarkWidthMm_(PrintSettings{}.blackMarkWidthMm),
      printAfterBlackMark_(PrintSettings{}.printAfterBlackMark),
      cutAfterBlackMark_(PrintSettings{}.cutAfterBlackMark),
      bmValue_(PrintSettings{}.bmValue),
      fields_(dialog_, messageBoxes) {
  // Each binding ties an edit's id to the member it is read into and written from; writeToControls
  // then puts the start values into the edits.
  fields_.bindInteger(kBlackMarkLength, blackMarkLengthMm_);
  fields_.bindInteger(kBlackMarkWidth, blackMarkWidthMm_);
  fields_.bindText(kPrintAfterBlackMark, printAfterBlackMark_);
  fields_.bindText(kCutAfterBlackMark, cutAfterBlackMark_);
  fields_.bindText(kBmValue, bmValue_);
  fields_.writeToControls();

  const PrintSettings start;
  // Start selections come from the defaults of a fresh PrintSettings, in the table's order.
  for (const ListBinding& list : kLists) dialog_.select(list.id, start.*list.value);
  // BM Value starts enabled, the four distances do not.
  for (const int id : kBlackMarkFields) {
    if (id != kBmValue) dialog_.disable(id);
  }

  // The handlers capture this; the page cannot be copied, so they always refer to the page that
  // registered them.
  dialog_.on(kBlackMarkMode, Notification::SelectionChanged, [this] { applyBlackMarkMode(); });
  for (const int id : kBlackMarkFields) {
    // Any text change in a Black Mark edit refreshes the members from the controls and writes them
    // back.
    dialog_.on(id, Notification::EditChanged, [this] { exchangeFields(); });
  }
  dialog_.on(kPrintAsciiButton, Notification::Clicked, [this] { printAscii(); });
  dialog_.on(kPrintSettingPageButton, Notification::Clicked, [this] { printSettingPage(); });
}

// The lists and switches are read from the dialog, but the Black Mark values come from the
// members, which follow the edits only through fields_ round trips. The two enabling flags read
// the dialog: the length edit stands for all four distances, as the shown code only ever enables
// or disables the four together.
PrintSettings PrintSettingsPage::values() const {
  PrintSettings settings;
  for (const ListBinding& list : kLists) settings.*list.value = dialog_.selection(list.id);
  for (std::size_t i = 0; i < settings.customSwitches.size(); ++i) {
    settings.customSwitches[i] = dialog_.isChecked(customSwitchId(i));
  }
  settings.blackMarkLengthMm = blackMarkLengthMm_;
  settings.blackMarkWidthMm = blackMarkWidthMm_;
  settings.printAfterBlackMark = printAfterBlackMark_;
  settings.cutAfterBlackMark = cutAfterBlackMark_;
  settings.bmValue = bmValue_;
  settings.blackMarkDistancesEnabled = dialog_.isEnabled(kBlackMarkLength);
  settings.bmValueEnabled = dialog_.isEnabled(kBmValue);
  return settings;
}

// Starts from what the page shows, so a decoder that fills only its part of the settings leaves
// the rest as it is. A Black Mark answer redisplays only the Black Mark part, the other three only
// the lists and switches, and any other code returns before showing anything.
void PrintSettingsPage::applyAnswer(FramedCode code, std::span<const std::uint8_t> payload) {
  PrintSettings settings = values();
  switch (code) {
    case FramedCode::ReadPrintSettings:
      applyPrintSettingsAnswer(payload, settings);
      break;
    case FramedCode::ReadPaperSaving:
      applyPaperSavingAnswer(payload, settings);
      break;
    case FramedCode::ReadSettingItems:
      applySettingItemsAnswer(payload, settings);
      break;
    case FramedCode::ReadBlackMark:
      applyBlackMarkAnswer(payload, settings);
      // Returns instead of breaking so the lists and switches are not shown again.
      showBlackMark(settings);
      return;
    default:
      return;
  }
  showSelections(settings);
}

void PrintSettingsPage::show(const PrintSettings& settings) {
  showSelections(settings);
  showBlackMark(settings);
}

void PrintSettingsPage::showSelections(const PrintSettings& settings) {
  // Setting a selection or check state notifies nothing, and an unchanged one changes nothing.
  for (const ListBinding& list : kLists) dialog_.select(list.id, settings.*list.value);
  for (std::size_t i = 0; i < settings.customSwitches.size(); ++i) {
    dialog_.setChecked(customSwitchId(i), settings.customSwitches[i]);
  }
}

// Mode first: selecting raises no notification, so applyBlackMarkMode is called by hand to set the
// enabling before the field texts arrive.
void PrintSettingsPage::showBlackMark(const PrintSettings& settings) {
  dialog_.select(kBlackMarkMode, settings.blackMarkMode);
  applyBlackMarkMode();
  // Each text set here notifies its field's handler, which brings the field in step.
  dialog_.setInt(kBlackMarkLength, settings.blackMarkLengthMm);
  dialog_.setInt(kBlackMarkWidth, settings.blackMarkWidthMm);
  dialog_.setText(kPrintAfterBlackMark, settings.printAfterBlackMark);
  dialog_.setText(kCutAfterBlackMark, settings.cutAfterBlackMark);
  dialog_.setText(kBmValue, settings.bmValue);
}

// Reads the members from the edits before changing the enabling and writes them back after. Mode
// index 0 disables all five Black Mark fields, BM Value included; any other index enables all
// five, e.g. index 1 turns on length, width, both distances and BM Value.
void PrintSettingsPage::applyBlackMarkMode() {
  fields_.readFromControls();
  const bool enabled = dialog_.selection(kBlackMarkMode) != 0;
  for (const int id : kBlackMarkFields) dialog_.enable(id, enabled);
  fields_.writeToControls();
}

// Members take the edits' current text, then the edits get back what the members now hold.
void PrintSettingsPage::exchangeFields() {
  fields_.readFromControls();
  fields_.writeToControls();
}

void PrintSettingsPage::printAscii() {
  // Does nothing unless the session's opened value is exactly 1.
  if (link_.session().opened != 1) return;
  // The Black Mark fields get the same read and write round trip around the send as after an edit.
  fields_.readFromControls();
  // Plain print data, not a request: no answer is expected.
  sendToPrinter(link_, window_, asciiTestLine(), false, "ASCII test line");
  fields_.writeToControls();
}

void PrintSettingsPage::printSettingPage() {
  // Sent whatever the channel's state; the link writes nothing while it is closed.
  sendFramedRequest(link_, window_, printSettingPageRequest());
}

}  // namespace z3mq
