/*
 * Tests the printing-settings page through its dialog, on a fake link that is opened before each
 * test. The tests cover the starting items, selections, texts and enabling of the controls, and
 * how typed black-mark values are parsed or refused. They also cover what the two print buttons
 * write to the link and how answers read from the printer are applied. User actions go through the
 * dialog's user* calls so the page's handlers run, while setText inside SuppressNotifications
 * changes a control without them. RecordingMessageBoxes keeps every message box the page raises,
 * so an empty list means no complaint.
 */
#include "framed/print_settings_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framed/codec/frame.h"
#include "framed/codec/print_setting_lists.h"
#include "framed/hex.h"
#include "framed/page_fields.h"
#include "framed/print_settings_page_ids.h"
#include "framed/q470_harness.h"
#include "support/fake_link.h"
#include "ui/dialog_observer.h"
#include "ui/headless/recording_message_boxes.h"

namespace z3mq {
namespace {

using namespace print_page;
using test::hex;

// Each test builds a fresh link, recorder, window and page. Members are built in declaration
// order, so page can take the three declared before it, and d must come after page.
class PrintSettingsPageTest : public testing::Test {
 protected:
  PrintSettingsPageTest() {
    link.attach(0x28E9, 0x018A);
    // The channel is open when the test body starts, so the buttons write unless a test closes the
    // link first.
    link.open();
  }

  FakeLink link;
  RecordingMessageBoxes boxes;
  test::TestQ470Window window;
  PrintSettingsPage page{link, window, boxes};
  Dialog& d = page.dialog();
};

// Copies a fixed array of item names into a vector of strings, the type Dialog::items returns, so
// the two compare directly with EXPECT_EQ.
template <std::size_t N>
std::vector<std::string> itemList(const std::array<std::string_view, N>& items) {
  return {items.begin(), items.end()};
}

// Expected start of one drop-down list: its control id, its items in order and the index selected.
struct ListStart {
  int id;
  std::vector<std::string> items;
  int selection;
};

TEST_F(PrintSettingsPageTest, ListsStartWithTheirItemsAndSelections) {
  std::vector<std::string> codePages;
  // The code page list is built from the text column of the kCodePages rows rather than from a
  // plain item array.
  for (const CodePageRow& row : kCodePages) codePages.emplace_back(row.text);
  // Error sound and print-finish sound share kSoundItems. Only printing speed (3), column (1),
  // error sound (1) and auto-cut mode (1) start away from index 0.
  const ListStart lists[] = {
      {kCodePageType, itemList(kCodePageTypeItems), 0},
      {kCodePage, codePages, 0},
      {kMultiLanguageFont, itemList(kMultiLanguageFontItems), 0},
      {kInternationalCharacterSet, itemList(kInternationalCharacterSetItems), 0},
      {kBaudRate, itemList(kBaudRateItems), 0},
      {kParity, itemList(kParityItems), 0},
      {kHandshaking, itemList(kHandshakingItems), 0},
      {kDataBits, itemList(kDataBitsItems), 0},
      {kStopBits, itemList(kStopBitsItems), 0},
      {kPrintingSpeed, itemList(kPrintingSpeedItems), 3},
      {kPaperWidth, itemList(kPaperWidthItems), 0},
      {kColumn, itemList(kColumnItems), 1},
      {kPrintDensity, itemList(kPrintDensityItems), 0},
      {kUsbMode, itemList(kUsbModeItems), 0},
      {kHandshakingOperation, itemList(kHandshakingOperationItems), 0},
      {kErrorSound, itemList(kSoundItems), 1},
      {kPrintFinishSound, itemList(kSoundItems), 0},
      {kExternalBuzzerPattern, itemList(kExternalBuzzerPatternItems), 0},
      {kAutoCutMode, itemList(kAutoCutModeItems), 1},
      {kNearSensorSound, itemList(kNearSensorSoundItems), 0},
      {kPaperSavingMode, itemList(kPaperSavingModeItems), 0},
      {kBlackMarkMode, itemList(kBlackMarkModeItems), 0},
  };
  for (const ListStart& list : lists) {
    // Streaming the id names the failing list, since one loop checks all of them.
    EXPECT_EQ(d.items(list.id), list.items) << list.id;
    EXPECT_EQ(d.selection(list.id), list.selection) << list.id;
  }
  // Data bits and stop bits are filled like the other lists but stay hidden.
  EXPECT_FALSE(d.isVisible(kDataBits));
  EXPECT_FALSE(d.isVisible(kStopBits));
  // A freshly built page reports a default-constructed PrintSettings.
  EXPECT_EQ(page.values(), PrintSettings{});
}

// With black mark mode at index 0, the four millimetre fields start disabled while kBmValue alone
// starts enabled. The eight custom switch boxes from kFirstCustomSwitch start unchecked.
TEST_F(PrintSettingsPageTest, BlackMarkFieldsStartWithTheirValuesAndOnlyBmValueEnabled) {
  const std::vector<std::pair<int, std::string>> fields{{kBlackMarkLength, "300"},
                                                        {kBlackMarkWidth, "5"},
                                                        {kPrintAfterBlackMark, "0"},
                                                        {kCutAfterBlackMark, "0"},
                                                        {kBmValue, "180"}};
  for (const auto& [id, text] : fields) {
    EXPECT_EQ(d.text(id), text) << id;
    EXPECT_EQ(d.isEnabled(id), id == kBmValue) << id;
  }
  for (int id = kFirstCustomSwitch; id < kFirstCustomSwitch + 8; ++id)
    EXPECT_FALSE(d.isChecked(id));
}

TEST_F(PrintSettingsPageTest, BlackMarkModeEnablesAndDisablesAllFiveFieldsBmValueIncluded) {
  const int group[] = {kBlackMarkLength, kBlackMarkWidth, kPrintAfterBlackMark, kCutAfterBlackMark,
                       kBmValue};
  ASSERT_TRUE(d.userSelect(kBlackMarkMode, 1));
  for (const int id : group) EXPECT_TRUE(d.isEnabled(id)) << id;
  // Going back to index 0 disables kBmValue as well, so its start-up enabled state is not restored
  // by the mode handler.
  ASSERT_TRUE(d.userSelect(kBlackMarkMode, 0));
  for (const int id : group) EXPECT_FALSE(d.isEnabled(id)) << id;
}

// One edit of a black-mark field. The name becomes the generated test's suffix through the lambda
// passed to INSTANTIATE_TEST_SUITE_P.
struct EditCase {
  const char* name;
  int id;
  const char* typed;
  const char* shown;  // what the field shows afterwards
  bool complains;     // "정수를 입력하십시오."
};

class BlackMarkEdit : public PrintSettingsPageTest, public testing::WithParamInterface<EditCase> {};

TEST_P(BlackMarkEdit, IntegerFieldsKeepTheLeadingNumberTextFieldsTheWholeText) {
  const EditCase& c = GetParam();
  // The mode is set to index 1 first, so every black-mark field is enabled before text is typed
  // into it.
  ASSERT_TRUE(d.userSelect(kBlackMarkMode, 1));
  ASSERT_TRUE(d.userSetText(c.id, c.typed));
  EXPECT_EQ(d.text(c.id), c.shown);
  EXPECT_EQ(boxes.texts(), c.complains ? std::vector<std::string>{kEnterAnIntegerMessage}
                                       : std::vector<std::string>{});
  // On a complaint, focus is put back on the field that was refused.
  if (c.complains) {
    EXPECT_EQ(d.focusedControl(), c.id);
  }
}

// Length and width are integer fields: leading blanks and a sign are skipped and only the leading
// number is kept, so "75mm" shows 75. Text without digits brings back the previous value (300 or
// 5) with a complaint. Print-after and kBmValue keep the typed text whole, so "-12" and "abc"
// stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlackMarkEdit,
    testing::Values(
        EditCase{"LengthLetterFallsBack", kBlackMarkLength, "x", "300", true},
        EditCase{"LengthClearedFallsBack", kBlackMarkLength, "", "300", true},
        EditCase{"LengthNumberThenLetterKeepsTheNumber", kBlackMarkLength, "75mm", "75", false},
        EditCase{"LengthBlanksAndSign", kBlackMarkLength, "  +60", "60", false},
        // An integer is looked for in the first 63 characters only.
        EditCase{"LengthDigitWithinTheFirst63", kBlackMarkLength,
                 "                                                              5", "5", false},
        EditCase{"LengthDigitBeyondTheFirst63FallsBack", kBlackMarkLength,
                 "                                                               5", "300", true},
        EditCase{"WidthAcceptedAtOnce", kBlackMarkWidth, "7", "7", false},
        EditCase{"WidthSignWithoutDigits", kBlackMarkWidth, "-", "5", true},
        EditCase{"PrintAfterNegativeStaysAsTyped", kPrintAfterBlackMark, "-12", "-12", false},
        EditCase{"BmValueTextStaysWhole", kBmValue, "abc", "abc", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the changes of one control.
class ChangeLog : public DialogObserver {
 public:
  explicit ChangeLog(int id) : id_(id) {}
  // Notifications for other controls are dropped, so changes holds only the watched control's
  // sequence, in arrival order.
  void controlChanged(const Dialog&, int controlId, ControlChange change) override {
    if (controlId == id_) changes.push_back(change);
  }
  // Visibility changes are irrelevant to these tests and are ignored.
  void dialogVisibilityChanged(const Dialog&) override {}
  std::vector<ControlChange> changes;

 private:
  int id_;
};

TEST_F(PrintSettingsPageTest, RejectedIntegerIsFocusedAndSelectedThenLaterFieldsKeepTheirValues) {
  ASSERT_TRUE(d.userSelect(kBlackMarkMode, 1));
  // Typed through the user path, so the page stores a width of 9.
  ASSERT_TRUE(d.userSetText(kBlackMarkWidth, "9"));
  // The length is rejected while the width's text changes under it: the width field keeps 9.
  {
    // While this guard lives, the dialog does not notify the page, so the page never sees the
    // width's 12.
    Dialog::SuppressNotifications quiet{d};
    d.setText(kBlackMarkWidth, "12");
  }
  ChangeLog log{kBlackMarkLength};
  d.addObserver(log);
  // Refusing the length also brings the width back to the stored 9, replacing the 12 it was never
  // told about.
  ASSERT_TRUE(d.userSetText(kBlackMarkLength, "?"));
  d.removeObserver(log);
  // The typed text arrives first. The refusal then focuses the field and selects its text, and the
  // fallback 300 is written last.
  EXPECT_EQ(log.changes, (std::vector{ControlChange::Text, ControlChange::Focus,
                                      ControlChange::TextSelection, ControlChange::Text}));
  EXPECT_EQ(d.text(kBlackMarkLength), "300");
  EXPECT_EQ(d.text(kBlackMarkWidth), "9");
  EXPECT_EQ(page.values().blackMarkWidthMm, 9);
}

// One line of 95 bytes: 0x21 through 0x7E is 94 bytes, and the closing line feed makes 95.
TEST_F(PrintSettingsPageTest, PrintAsciiWritesTheTestLineOnlyWhileOpen) {
  ASSERT_TRUE(d.userClick(kPrintAsciiButton));
  ASSERT_EQ(link.writes().size(), 1u);
  const std::vector<std::uint8_t> line = link.writes()[0];
  ASSERT_EQ(line.size(), 95u);
  EXPECT_EQ(line.front(), 0x21);
  EXPECT_EQ(std::vector(line.end() - 3, line.end()), hex("7D 7E 0A"));
  // No answer is awaited after the test line, unlike the settings-page frame.
  EXPECT_EQ(link.session().responsePending, 0);

  // With the link closed the click writes nothing and raises no message box.
  link.close();
  link.clearWrites();
  ASSERT_TRUE(d.userClick(kPrintAsciiButton));
  EXPECT_TRUE(link.writes().empty());
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(PrintSettingsPageTest, PrintSettingPageSendsItsFrame) {
  ASSERT_TRUE(d.userClick(kPrintSettingPageButton));
  ASSERT_EQ(link.writes().size(), 1u);
  const std::vector<std::uint8_t> frame = link.writes()[0];
  // A 16-byte frame whose payload is 54 12 followed by one last byte.
  ASSERT_EQ(frame.size(), 16u);
  EXPECT_EQ(std::vector(frame.begin() + 4, frame.begin() + 11), hex("02 02 28 03 00 00 00"));
  EXPECT_EQ(std::vector(frame.begin() + 13, frame.begin() + 15), hex("54 12"));
  // The last payload byte is copied from the written frame, so the rest of the frame is checked
  // against buildFrame without recomputing that byte.
  EXPECT_EQ(frame, buildFrame(LinkKind::SerialEmulate, FramedCode::PrintSettingPage,
                              std::vector<std::uint8_t>{0x54, 0x12, frame[15]}));
  // The frame expects an answer, so one response is now pending.
  EXPECT_EQ(link.session().responsePending, 1);
}

TEST_F(PrintSettingsPageTest, PrintSettingPageWithTheChannelClosedWritesNothing) {
  link.close();
  ASSERT_TRUE(d.userClick(kPrintSettingPageButton));
  EXPECT_TRUE(link.writes().empty());
  EXPECT_TRUE(boxes.texts().empty());
  // Nothing is written, yet responsePending still reads 1 after the click.
  EXPECT_EQ(link.session().responsePending, 1);
}

TEST_F(PrintSettingsPageTest, BlackMarkAnswerSetsModeEnablingAndFieldsLikeTheModeHandler) {
  // The first byte is the mode. 90 01 is 400 little-endian, shown as 50, and 0x18 (24) is shown as
  // 3, so lengths arrive in units of eight per millimetre. A0 FF is -96, which gives -12.
  page.applyAnswer(FramedCode::ReadBlackMark, hex("01 90 01 00 00 18 00 00 00 A0 FF 00 00 64"));
  EXPECT_EQ(d.selection(kBlackMarkMode), 1);
  const std::vector<std::pair<int, std::string>> shown{{kBlackMarkLength, "50"},
                                                       {kBlackMarkWidth, "3"},
                                                       {kPrintAfterBlackMark, "-12"},
                                                       {kCutAfterBlackMark, "0"},
                                                       {kBmValue, "100"}};
  for (const auto& [id, text] : shown) {
    EXPECT_EQ(d.text(id), text) << id;
    EXPECT_TRUE(d.isEnabled(id)) << id;
  }
  const PrintSettings values = page.values();
  EXPECT_EQ(values.blackMarkLengthMm, 50);
  EXPECT_EQ(values.blackMarkWidthMm, 3);
  EXPECT_EQ(values.printAfterBlackMark, "-12");

  // The same answer with mode byte 00 disables all five fields, just as selecting index 0 by hand
  // does.
  page.applyAnswer(FramedCode::ReadBlackMark, hex("00 90 01 00 00 18 00 00 00 A0 FF 00 00 64"));
  EXPECT_EQ(d.selection(kBlackMarkMode), 0);
  for (const auto& [id, text] : shown) EXPECT_FALSE(d.isEnabled(id)) << id;
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(PrintSettingsPageTest, AnswerIndexesOutsideTheirListsLeaveNoSelection) {
  // Code page 8 has no row, density '9' and baud rate 15 lie past their lists' ends.
  page.applyAnswer(FramedCode::ReadPrintSettings,
                   hex("08 2F 00 00 00 00 00 00 00 00 39 00 00 00 00 FB"));
  // -1 means no item is selected.
  EXPECT_EQ(d.selection(kCodePage), -1);
  EXPECT_EQ(d.selection(kBaudRate), -1);
  EXPECT_EQ(d.selection(kPrintDensity), -1);
}

TEST_F(PrintSettingsPageTest, SettingItemsAnswerSetsTheCustomSwitchesAndSkipsMismatchedItems) {
  // A zeroed answer of 42 bytes, with one three-byte item placed at offset 24 and another at
  // offset 36.
  std::vector<std::uint8_t> answer(42, 0);
  const std::vector<std::uint8_t> finishSoundWrongNumber{5, 1, 2};
  std::copy(finishSoundWrongNumber.begin(), finishSoundWrongNumber.end(), answer.begin() + 24);
  const std::vector<std::uint8_t> switch1087{11, 1, 1};
  std::copy(switch1087.begin(), switch1087.end(), answer.begin() + 36);
  // Set without the user path, so the test can show that the item at offset 24 leaves this
  // selection at 1.
  d.select(kPrintFinishSound, 1);
  page.applyAnswer(FramedCode::ReadSettingItems, answer);
  EXPECT_EQ(d.selection(kPrintFinishSound), 1);
  EXPECT_TRUE(d.isChecked(1087));
  EXPECT_FALSE(d.isChecked(1086));
}

}  // namespace
}  // namespace z3mq
