/*
 * Tests DialogView, the Qt widget layer over a Dialog model built from a DialogTemplate. Each
 * control kind gets its own widget, and template rectangles in dialog units become pixels through
 * the view's base units. Template state shows at construction, and program changes to the model
 * reach the widgets without coming back as user input. Clicks, keystrokes and tab choices reach
 * the model as notifications, which the fixture's handlers append to `heard` so tests can compare
 * exact sequences. One shared template holds a control of each kind, plus sorted, hidden and
 * disabled variants. Other tests cover the coloured log with its size limit and pages placed
 * inside a tab control.
 */
#include "gui/dialog_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/group_frame.h"
#include "gui/ipv4_address_edit.h"
#include "gui/static_text.h"
#include "gui/tab_control_widget.h"

namespace z3mq {
namespace {

// The ids count up from 10 in declaration order, so kGroup is 11 and kDisabledEdit is 22. The
// tests need them only to be distinct and positive, because the layout test skips ids of zero or
// less.
enum : int {
  kLabel = 10,
  kGroup,
  kPicture,
  kButton,
  kCheck,
  kList,
  kEdit,
  kAddress,
  kTabs,
  kLog,
  kSortedList,
  kHiddenButton,
  kDisabledEdit,
};

// The image id the picture control names. The fixture's image callback answers only this id with
// the banner; any other id gets an empty pixmap.
constexpr int kBannerImage = 152;

// Builds a template of 300 by 200 dialog units. The group box comes after the controls it frames,
// yet the view must still put it behind them. The id -1 label cannot be looked up, so the layout
// test skips it. The doubled ampersand in the caption must show once.
DialogTemplate everyKind() {
  return {.id = 999,
          .widthDlu = 300,
          .heightDlu = 200,
          .font = {"MS Shell Dlg", 8},
          .controls = {
              {.id = kLabel,
               .kind = ControlKind::Label,
               .text = "Model Name:",
               .rect = {10, 10, 100, 8},
               .style = {.centred = true}},
              {.id = kPicture,
               .kind = ControlKind::Picture,
               .rect = {0, 0, 13, 11},
               .imageId = kBannerImage},
              {.id = kButton,
               .kind = ControlKind::PushButton,
               .text = "READ",
               .rect = {10, 30, 60, 14}},
              {.id = kCheck, .kind = ControlKind::CheckBox, .rect = {80, 30, 9, 10}},
              {.id = kList,
               .kind = ControlKind::DropDownList,
               .items = {"4800", "9600", "19200"},
               .rect = {10, 50, 60, 30}},
              {.id = kEdit,
               .kind = ControlKind::Edit,
               .text = "300",
               .rect = {80, 50, 40, 14},
               .style = {.centred = true}},
              {.id = kAddress,
               .kind = ControlKind::Ipv4Address,
               .rect = {130, 50, 88, 15},
               .address = ipv4(192, 168, 10, 10)},
              {.id = kTabs,
               .kind = ControlKind::TabControl,
               .items = {"Menu Setting"},
               .rect = {10, 90, 200, 100}},
              {.id = kLog,
               .kind = ControlKind::RichText,
               .rect = {220, 10, 29, 13},
               .style = {.hidden = true, .disabled = true}},
              {.id = kSortedList,
               .kind = ControlKind::DropDownList,
               .items = {"WPA2_PSK", "OPEN", "WPA_PSK"},
               .rect = {130, 70, 60, 30},
               .style = {.sorted = true}},
              {.id = kHiddenButton,
               .kind = ControlKind::PushButton,
               .text = "Reset Printer",
               .rect = {220, 30, 60, 14},
               .style = {.hidden = true, .disabled = true}},
              {.id = kDisabledEdit,
               .kind = ControlKind::Edit,
               .text = "5",
               .rect = {220, 50, 40, 14},
               .style = {.disabled = true}},
              // Listed after the controls it frames, as templates often do.
              {.id = kGroup,
               .kind = ControlKind::GroupBox,
               .text = "Byte 4 (AutoCut && Sound)",
               .rect = {5, 25, 120, 60}},
              {.id = -1, .kind = ControlKind::Label, .text = "50~500mm", .rect = {220, 70, 40, 8}},
          }};
}

// Gives the banner 800 by 71 pixels, the size the picture control must take in place of its 13 by
// 11 dialog-unit rectangle.
QPixmap banner() {
  QPixmap image(800, 71);
  image.fill(Qt::darkCyan);
  return image;
}

// The colour number passed to appendRichText indexes this list, so 0 gives red and 1 gives blue.
const std::vector<QColor> kLogColours{Qt::red, Qt::blue};

// The dialog of every kind, its view, and a record of the notifications its handlers heard.
class DialogViewTest : public testing::Test {
 protected:
  // The constructor body runs after dialog and view are both built, so the handlers are in place
  // before any test acts. Each handler records its control id with the notification kind.
  DialogViewTest() {
    for (int id : {kButton, kCheck}) {
      dialog.on(id, Notification::Clicked,
                [this, id] { heard.emplace_back(id, Notification::Clicked); });
    }
    for (int id : {kList, kSortedList}) {
      dialog.on(id, Notification::SelectionChanged,
                [this, id] { heard.emplace_back(id, Notification::SelectionChanged); });
    }
    dialog.on(kEdit, Notification::EditChanged,
              [this] { heard.emplace_back(kEdit, Notification::EditChanged); });
    dialog.on(kTabs, Notification::TabSelectionChanged,
              [this] { heard.emplace_back(kTabs, Notification::TabSelectionChanged); });
    // The view is shown so that isVisible reports each control's own hidden flag; an unshown
    // parent would make every control invisible.
    view.show();
    // Focus moves only within the active window.
    QApplication::setActiveWindow(&view);
  }

  // Casts a control's widget to the expected type. A wrong type records a failure naming the id
  // and returns null instead of stopping the test.
  template <typename W>
  W* widget(int id) {
    auto* w = qobject_cast<W*>(view.controlWidget(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
  }

  // Uses the same toPixels conversion and base units as the view, so the expectations do not
  // depend on the font's metrics.
  QRect expectedRect(const RectDlu& dlu) const { return toPixels(dlu, view.baseUnits()); }

  // dialog is declared before view because the view is built from it.
  Dialog dialog{everyKind()};
  // The image callback supplies pixmaps by id; richTextColours maps log colour numbers to colours.
  DialogView view{dialog,
                  {.image = [](int id) { return id == kBannerImage ? banner() : QPixmap{}; },
                   .richTextColours = kLogColours}};
  std::vector<std::pair<int, Notification>> heard;
};

// A type test usable as a plain function pointer in the kinds table below.
template <typename W>
bool is(QWidget* widget) {
  return dynamic_cast<W*>(widget) != nullptr;
}

TEST_F(DialogViewTest, EachKindGetsItsWidget) {
  // One entry per control kind. The sorted list, hidden button and disabled edit repeat kinds
  // already listed, so they are left out.
  const std::vector<std::pair<int, bool (*)(QWidget*)>> kinds{
      {kLabel, is<StaticText>},   {kGroup, is<GroupFrame>},        {kPicture, is<QLabel>},
      {kButton, is<QPushButton>}, {kCheck, is<QCheckBox>},         {kList, is<QComboBox>},
      {kEdit, is<QLineEdit>},     {kAddress, is<Ipv4AddressEdit>}, {kTabs, is<TabControlWidget>},
      {kLog, is<QTextEdit>},
  };
  for (const auto& [id, hasItsKind] : kinds) EXPECT_TRUE(hasItsKind(view.controlWidget(id))) << id;
}

// The dialog's 300 by 200 units set the view's own size.
TEST_F(DialogViewTest, ControlsSitAtTheirTemplateRectangles) {
  EXPECT_EQ(view.size(), toPixels(300, 200, view.baseUnits()));
  for (const ControlTemplate& control : dialog.layout().controls) {
    // Skips the id -1 label, pictures (which take their image's size), drop-down lists (whose
    // closed height differs) and labels, which have their own test below.
    if (control.id <= 0 || control.kind == ControlKind::Picture ||
        control.kind == ControlKind::DropDownList || control.kind == ControlKind::Label) {
      continue;
    }
    EXPECT_EQ(view.controlWidget(control.id)->geometry(), expectedRect(control.rect)) << control.id;
  }
  // A closed drop-down list is one line high; the template's height includes the dropped list.
  const QRect list = view.controlWidget(kList)->geometry();
  // The template gives 60 by 30 units. Only the top-left corner and the width must match; the
  // height must come out smaller.
  EXPECT_EQ(list.topLeft(), expectedRect({10, 50, 60, 30}).topLeft());
  EXPECT_EQ(list.width(), expectedRect({10, 50, 60, 30}).width());
  EXPECT_LT(list.height(), expectedRect({10, 50, 60, 30}).height());
  // A picture takes its image's size.
  EXPECT_EQ(view.controlWidget(kPicture)->geometry(), QRect(QPoint(0, 0), QSize(800, 71)));
}

// Checks, before any change, that the text, alignment, items, address, tabs and flags from the
// template appear in the widgets.
TEST_F(DialogViewTest, TemplateStateIsShown) {
  EXPECT_EQ(widget<QLabel>(kLabel)->text(), "Model Name:");
  // The template's centred style becomes horizontal centring.
  EXPECT_TRUE(widget<QLabel>(kLabel)->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(dynamic_cast<GroupFrame*>(view.controlWidget(kGroup))->caption(),
            "Byte 4 (AutoCut & Sound)");
  EXPECT_EQ(widget<QLineEdit>(kEdit)->text(), "300");
  EXPECT_TRUE(widget<QLineEdit>(kEdit)->alignment() & Qt::AlignHCenter);
  auto* list = widget<QComboBox>(kList);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(2), "19200");
  // A list starts with no selection, which is index -1.
  EXPECT_EQ(list->currentIndex(), -1);
  auto* sorted = widget<QComboBox>(kSortedList);
  // The sorted style puts WPA_PSK before WPA2_PSK, an order that plain character-code comparison
  // would reverse.
  EXPECT_EQ((QStringList{sorted->itemText(0), sorted->itemText(1), sorted->itemText(2)}),
            (QStringList{"OPEN", "WPA_PSK", "WPA2_PSK"}));
  EXPECT_EQ(widget<Ipv4AddressEdit>(kAddress)->address(), ipv4(192, 168, 10, 10));
  // Each octet field holds one byte of the address as decimal text.
  EXPECT_EQ(widget<Ipv4AddressEdit>(kAddress)->octetField(0)->text(), "192");
  QTabBar* tabs = static_cast<TabControlWidget*>(view.controlWidget(kTabs))->tabBar();
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->tabText(0), "Menu Setting");
  // The log carries both the hidden and the disabled flag, and both must hold.
  EXPECT_FALSE(view.controlWidget(kLog)->isVisible());
  EXPECT_FALSE(view.controlWidget(kLog)->isEnabled());
  EXPECT_FALSE(view.controlWidget(kHiddenButton)->isVisible());
  // Disabled alone must not hide a control, so the disabled edit stays visible.
  EXPECT_FALSE(view.controlWidget(kDisabledEdit)->isEnabled());
  EXPECT_TRUE(view.controlWidget(kDisabledEdit)->isVisible());
}

// A one-line label whose text outgrows its rectangle must grow wider rather than be cut off.
TEST_F(DialogViewTest, AOneLineTextTooWideForItsRectangleGrowsInsteadOfBeingCut) {
  const QRect rect = expectedRect({10, 10, 100, 8});
  EXPECT_EQ(view.controlWidget(kLabel)->geometry(), rect);
  // This text is far wider than 100 dialog units at this font.
  dialog.setText(kLabel, "Font Version  Single Byte:  S01.02.03 (a much longer text than fits)");
  const QRect grown = view.controlWidget(kLabel)->geometry();
  EXPECT_GT(grown.width(), rect.width());
  // A centred label grows on both sides, so its centre stays within one pixel of rounding.
  EXPECT_NEAR(grown.center().x(), rect.center().x(), 1);  // centred: grows both ways
  EXPECT_EQ(grown.top(), rect.top());
  EXPECT_FALSE(widget<QLabel>(kLabel)->wordWrap());
  // A short text puts the label back to its exact template rectangle.
  dialog.setText(kLabel, "Q470");
  EXPECT_EQ(view.controlWidget(kLabel)->geometry(), rect);
}

TEST_F(DialogViewTest, StaticTextsShowADoubledAmpersandOnce) {
  dialog.setText(kLabel, "Autocut && Sound");
  EXPECT_EQ(widget<QLabel>(kLabel)->text(), "Autocut & Sound");
}

// Qt stacks later children above earlier ones. The group must come before every control it frames
// in the child list, even though the template lists it last.
TEST_F(DialogViewTest, GroupBoxesLieBehindAndLetClicksThrough) {
  const QObjectList& children = view.children();
  const auto place = [&](int id) { return children.indexOf(view.controlWidget(id)); };
  for (int framed : {kButton, kCheck, kList, kEdit}) EXPECT_LT(place(kGroup), place(framed));
  const QPoint buttonCentre = view.controlWidget(kButton)->geometry().center();
  // The button's centre lies inside the group box's rectangle. childAt must still find the button,
  // which needs the group to be transparent to the mouse.
  EXPECT_EQ(view.childAt(buttonCentre), view.controlWidget(kButton));
  EXPECT_TRUE(view.controlWidget(kGroup)->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Program changes reach the widgets and are not heard back as user input.
TEST_F(DialogViewTest, ProgramChangesShowWithoutEcho) {
  dialog.setText(kLabel, "Model Name: Q470");
  dialog.select(kList, 2);
  dialog.setChecked(kCheck, true);
  dialog.setAddress(kAddress, ipv4(10, 0, 0, 254));
  dialog.insertTabItem(kTabs, 1, "Ethernet / Wireless");
  dialog.setCurrentTab(kTabs, 1);
  dialog.setText(kButton, "Set Offline");
  dialog.setText(kGroup, "Black Mark");
  dialog.disable(kButton);
  dialog.hide(kLabel);
  // Only what follows is compared. Setting the edit's text notifies once; the tab deletion and the
  // out-of-range selection below must add nothing, which is checked at the end.
  heard.clear();
  dialog.setText(kEdit, "180");  // an edit field's change is notified by the model itself, once
  EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{{kEdit, Notification::EditChanged}}));

  EXPECT_EQ(widget<QLabel>(kLabel)->text(), "Model Name: Q470");
  EXPECT_FALSE(view.controlWidget(kLabel)->isVisible());
  EXPECT_EQ(widget<QComboBox>(kList)->currentIndex(), 2);
  EXPECT_TRUE(widget<QCheckBox>(kCheck)->isChecked());
  EXPECT_EQ(widget<Ipv4AddressEdit>(kAddress)->octetField(3)->text(), "254");
  QTabBar* tabs = static_cast<TabControlWidget*>(view.controlWidget(kTabs))->tabBar();
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(widget<QPushButton>(kButton)->text(), "Set Offline");
  EXPECT_FALSE(view.controlWidget(kButton)->isEnabled());
  EXPECT_EQ(dynamic_cast<GroupFrame*>(view.controlWidget(kGroup))->caption(), "Black Mark");
  EXPECT_EQ(widget<QLineEdit>(kEdit)->text(), "180");

  // Deleting the current tab, index 1, leaves the one remaining tab current.
  dialog.deleteTabItem(kTabs, 1);
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->currentIndex(), 0);
  // Index 7 is past the three items, so the list ends with no selection (-1).
  dialog.select(kList, 7);
  EXPECT_EQ(widget<QComboBox>(kList)->currentIndex(), -1);
  EXPECT_EQ(heard.size(), 1u);
}

// selectAll makes the first keystroke replace "300". Typing "42" gives "4" and then "42", one
// EditChanged per keystroke.
TEST_F(DialogViewTest, TypingReachesTheModelKeystrokeByKeystroke) {
  auto* edit = widget<QLineEdit>(kEdit);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "42");
  EXPECT_EQ(dialog.text(kEdit), "42");
  EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{{kEdit, Notification::EditChanged},
                                                              {kEdit, Notification::EditChanged}}));
}

// A separate dialog whose handler forces the text to "9100". Typing "7" notifies; the handler sets
// "9100", which notifies again, and the guard stops the repeat because the text already matches.
// The widget must then show the model's "9100", not the typed digit.
TEST_F(DialogViewTest, AHandlerThatRewritesTheTextIsShown) {
  Dialog fixedPort{everyKind()};
  fixedPort.on(kEdit, Notification::EditChanged, [&] {
    if (fixedPort.text(kEdit) != "9100") fixedPort.setText(kEdit, "9100");
  });
  // Empty options: this page has no images or log colours.
  DialogView fixedView{fixedPort, {}};
  auto* edit = qobject_cast<QLineEdit*>(fixedView.controlWidget(kEdit));
  fixedView.show();
  edit->setFocus();
  QTest::keyClicks(edit, "7");
  EXPECT_EQ(fixedPort.text(kEdit), "9100");
  EXPECT_EQ(edit->text(), "9100");
}

// Each click on the check box toggles both the model and the widget, and each click on any control
// is notified once.
TEST_F(DialogViewTest, ClicksReachTheModel) {
  QTest::mouseClick(view.controlWidget(kButton), Qt::LeftButton);
  QTest::mouseClick(view.controlWidget(kCheck), Qt::LeftButton);
  EXPECT_TRUE(dialog.isChecked(kCheck));
  QTest::mouseClick(view.controlWidget(kCheck), Qt::LeftButton);
  EXPECT_FALSE(dialog.isChecked(kCheck));
  EXPECT_FALSE(widget<QCheckBox>(kCheck)->isChecked());
  EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{{kButton, Notification::Clicked},
                                                              {kCheck, Notification::Clicked},
                                                              {kCheck, Notification::Clicked}}));
}

// The list starts at -1, so Down selects index 0 and Down again index 1. The model's items follow
// the sorted order, so index 1 is WPA_PSK.
TEST_F(DialogViewTest, ChoosingAnItemReachesTheModelOnce) {
  auto* list = widget<QComboBox>(kSortedList);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(dialog.selection(kSortedList), 0);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(dialog.selection(kSortedList), 1);
  EXPECT_EQ(dialog.items(kSortedList)[1], "WPA_PSK");
  EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{
                       {kSortedList, Notification::SelectionChanged},
                       {kSortedList, Notification::SelectionChanged}}));
}

// The last octet's "10" is replaced by "77"; the other three octets keep 192, 168 and 10.
TEST_F(DialogViewTest, TypingAnOctetSetsTheAddress) {
  QLineEdit* last = widget<Ipv4AddressEdit>(kAddress)->octetField(3);
  last->setFocus();
  last->selectAll();
  QTest::keyClicks(last, "77");
  EXPECT_EQ(dialog.address(kAddress), ipv4(192, 168, 10, 77));
}

// "10" has only two digits, so focus stays until the period moves it. "200" fills the second octet
// at its third digit and moves on. The result is 10.200.10.10.
TEST_F(DialogViewTest, ThirdDigitOrDotMovesToTheNextOctet) {
  auto* address = widget<Ipv4AddressEdit>(kAddress);
  address->octetField(0)->setFocus();
  address->octetField(0)->selectAll();
  QTest::keyClicks(address->octetField(0), "10");
  QTest::keyClick(address->octetField(0), Qt::Key_Period);
  EXPECT_TRUE(address->octetField(1)->hasFocus());
  QTest::keyClicks(address->octetField(1), "200");
  EXPECT_TRUE(address->octetField(2)->hasFocus());
  EXPECT_EQ(dialog.address(kAddress), ipv4(10, 200, 10, 10));
}

// Clicking the centre of the second tab's rectangle selects it.
TEST_F(DialogViewTest, ChoosingATabReachesTheModel) {
  dialog.insertTabItem(kTabs, 1, "Ethernet / Wireless");
  QTabBar* tabs = static_cast<TabControlWidget*>(view.controlWidget(kTabs))->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(dialog.currentTab(kTabs), 1);
  EXPECT_EQ(
      heard,
      (std::vector<std::pair<int, Notification>>{{kTabs, Notification::TabSelectionChanged}}));
}

// The click toggles the widget, but the model refuses the change and the view puts the widget
// back.
TEST_F(DialogViewTest, InputToAControlTheModelRefusesIsUndone) {
  // The model takes no input for a control of a hidden dialog; the widget goes back to its value.
  dialog.hideDialog();
  auto* check = widget<QCheckBox>(kCheck);
  check->click();
  EXPECT_FALSE(dialog.isChecked(kCheck));
  EXPECT_FALSE(check->isChecked());
  // Emitting activated(1) acts as if the user picked item 1. The model refuses it and the list
  // returns to -1.
  widget<QComboBox>(kList)->activated(1);
  EXPECT_EQ(widget<QComboBox>(kList)->currentIndex(), -1);
  EXPECT_TRUE(heard.empty());
}

// The model moves focus to the field and selects the field's whole text.
TEST_F(DialogViewTest, FocusGoesToTheFieldWithItsTextSelected) {
  dialog.focus(kEdit);
  dialog.selectAllText(kEdit);
  EXPECT_TRUE(view.controlWidget(kEdit)->hasFocus());
  EXPECT_EQ(widget<QLineEdit>(kEdit)->selectedText(), "300");
  // A new text drops the selection, in the model and in the widget.
  dialog.setText(kEdit, "301");
  EXPECT_FALSE(widget<QLineEdit>(kEdit)->hasSelectedText());
}

// The log has two pieces, red and then blue.
TEST_F(DialogViewTest, LogPiecesKeepTheirColours) {
  dialog.appendRichText(kLog, 0, "Device removed\n");
  dialog.appendRichText(kLog, 1, "Print Setting Page\n");
  auto* log = widget<QTextEdit>(kLog);
  EXPECT_EQ(log->toPlainText(), "Device removed\nPrint Setting Page\n");
  // A cursor reports the format of the character before it. Moving one character into block 1
  // therefore reads the second piece's own colour.
  QTextCursor cursor(log->document()->findBlockByNumber(1));
  cursor.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::blue));
}

// A log that runs for days keeps only its newest text, the same amount as the model keeps.
TEST_F(DialogViewTest, TheLogWidgetKeepsTheNewestTextWithinTheLimit) {
  // 400 lines of 99 characters plus a newline give 40000 characters, alternating colours. The
  // shown text must shrink to exactly kRichTextLimit characters, with the last piece intact at its
  // end.
  const std::string line(99, 'x');
  for (int i = 0; i < 400; ++i) dialog.appendRichText(kLog, i % 2, line + '\n');
  dialog.appendRichText(kLog, 1, "\xEA\xB0\x80 newest\n");
  const QString shown = widget<QTextEdit>(kLog)->toPlainText();
  EXPECT_EQ(shown.size(), static_cast<qsizetype>(kRichTextLimit));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("가 newest\n")));
}

// Log text and a check box caption set before the view exists must appear when it is built.
TEST_F(DialogViewTest, LogTextAndCaptionsFromBeforeTheViewAreShown) {
  Dialog earlier{everyKind()};
  earlier.appendRichText(kLog, 1, "a\n");
  earlier.appendRichText(kLog, 0, "b\n");
  earlier.setText(kCheck, "Partial Cut");
  DialogView earlierView{earlier, {.image = {}, .richTextColours = kLogColours}};
  EXPECT_EQ(qobject_cast<QTextEdit*>(earlierView.controlWidget(kLog))->toPlainText(), "a\nb\n");
  EXPECT_EQ(qobject_cast<QCheckBox*>(earlierView.controlWidget(kCheck))->text(), "Partial Cut");
}

TEST_F(DialogViewTest, PagesSitInTheTabControlBelowTheStrip) {
  // A hidden page of 440 by 240 units with a single label.
  Dialog page{DialogTemplate{
      .id = 160,
      .widthDlu = 440,
      .heightDlu = 240,
      .font = {"MS Shell Dlg", 8},
      .controls = {
          {.id = 1, .kind = ControlKind::Label, .text = "page", .rect = {126, 96, 185, 8}}}}};
  page.hideDialog();
  // The third argument gives the tab control as the page's parent, so the page is never a window
  // of its own.
  DialogView pageView{page, {}, view.controlWidget(kTabs)};
  // Places the page at (0, 25) inside the tab control, with the tab control's full size. Its
  // visibility then follows showDialog and hideDialog on the page's model.
  view.placePage(kTabs, pageView, QPoint(0, 25));
  QWidget* tabs = view.controlWidget(kTabs);
  EXPECT_EQ(pageView.parentWidget(), tabs);
  EXPECT_EQ(pageView.geometry(), QRect(QPoint(0, 25), tabs->size()));
  EXPECT_FALSE(pageView.isVisible());
  page.showDialog();
  EXPECT_TRUE(pageView.isVisible());
  page.hideDialog();
  EXPECT_FALSE(pageView.isVisible());
}

}  // namespace
}  // namespace z3mq
