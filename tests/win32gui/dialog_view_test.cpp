/*
 * Puts a dialog template holding one control of each kind on screen through Win32DialogView and
 * checks it through the real windows. Each control must be the matching Windows control with its
 * styles, sit at its template rectangle in dialog units, and show the template's state. Changes
 * made by the program must show without being reported back as user input, and user input must
 * reach the model once. The fixture gives each interactive control a handler that appends (id,
 * notification) to heard. Each test sends messages as the controls or the user would, then
 * compares heard and the model. A last test makes a page a hidden child dialog of a tab control.
 */
#include <gtest/gtest.h>

#include "win32gui/win32_dialog_view.h"

// clang-format off
#include <commctrl.h>
#include <richedit.h>
// clang-format on

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codec/ipv4.h"
#include "win32gui/wide_utf8.h"

namespace z3mq {
namespace {

// Ids run on from 10, so kHiddenButton is 20; none is 0 or negative.
enum : int {
  kLabel = 10,
  kGroup,
  kButton,
  kCheck,
  kList,
  kEdit,
  kAddress,
  kTabs,
  kLog,
  kEditableList,
  kHiddenButton,
};

// In a button or static control's text, "&&" shows as a single ampersand, because a single & marks
// a mnemonic. The control with id -1 has no id to look it up by. It is therefore left out of the
// rectangle check.
DialogTemplate everyKind() {
  using K = ControlKind;
  return {.id = 999,
          .caption = "Every kind",
          .widthDlu = 300,
          .heightDlu = 200,
          .font = {"MS Shell Dlg", 8},
          .controls = {
              {.id = kLabel,
               .kind = K::Label,
               .text = "Model Name:",
               .rect = {10, 10, 100, 8},
               .style = {.centred = true}},
              {.id = kGroup,
               .kind = K::GroupBox,
               .text = "Byte 4 (AutoCut && Sound)",
               .rect = {5, 25, 120, 60}},
              {.id = kButton, .kind = K::PushButton, .text = "READ", .rect = {10, 30, 60, 14}},
              {.id = kCheck, .kind = K::CheckBox, .rect = {80, 30, 9, 10}},
              {.id = kList,
               .kind = K::DropDownList,
               .items = {"4800", "9600", "19200"},
               .rect = {10, 50, 60, 30}},
              {.id = kEdit,
               .kind = K::Edit,
               .text = "300",
               .rect = {80, 50, 40, 14},
               .style = {.rightAligned = true}},
              {.id = kAddress,
               .kind = K::Ipv4Address,
               .rect = {130, 50, 88, 15},
               .address = ipv4(192, 168, 10, 10)},
              {.id = kTabs,
               .kind = K::TabControl,
               .items = {"Menu Setting"},
               .rect = {10, 90, 200, 100}},
              {.id = kLog,
               .kind = K::RichText,
               .rect = {220, 10, 29, 13},
               .style = {.hidden = true, .disabled = true}},
              {.id = kEditableList,
               .kind = K::DropDownList,
               .items = {"OPEN", "WPA2_PSK", "WPA_PSK"},
               .rect = {130, 70, 60, 30},
               .style = {.disabled = true, .sorted = true, .editableDropDown = true}},
              {.id = kHiddenButton,
               .kind = K::PushButton,
               .text = "Reset Printer",
               .rect = {220, 30, 60, 14},
               .style = {.hidden = true}},
              {.id = -1, .kind = K::Label, .text = "50~500mm", .rect = {220, 70, 40, 8}},
          }};
}

// The colour table indexed by appendRichText's second argument: 0 is red, 1 is blue.
const std::vector<COLORREF> kLogColours{RGB(255, 0, 0), RGB(0, 0, 255)};

std::wstring className(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

// The buffer holds the length plus one character for the terminator. It is then cut to the count
// actually copied, so no trailing null reaches the conversion.
std::string textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return wideToUtf8(text);
}

LONG_PTR styleOf(HWND window) {
  return ::GetWindowLongPtrW(window, GWL_STYLE);
}

// The dialog of every kind as a real window, and a record of what its handlers heard.
class Win32DialogViewTest : public testing::Test {
 protected:
  // The handlers are bound in the model before the window is created. Only the edit field's
  // handler also runs onEdit, when a test has set it.
  Win32DialogViewTest() {
    for (auto [id, notification] : {std::pair{kButton, Notification::Clicked},
                                    {kCheck, Notification::Clicked},
                                    {kList, Notification::SelectionChanged},
                                    {kEdit, Notification::EditChanged},
                                    {kTabs, Notification::TabSelectionChanged}}) {
      dialog.on(id, notification, [this, id, notification] {
        heard.emplace_back(id, notification);
        if (id == kEdit && onEdit) onEdit();
      });
    }
    // A null parent makes the dialog a top-level window.
    window = view.create(nullptr);
  }

  HWND control(int id) const { return view.controlWindow(id); }

  // Where the dialog manager puts a rectangle in dialog units, in client pixels: it converts the
  // corner and the size each on its own.
  RECT expectedRect(const RectDlu& dlu) const {
    // The width and height go in as right and bottom, so MapDialogRect scales the corner and the
    // size separately. With a horizontal base unit of 6 pixels, x 10 and width 100 become 15 and
    // 150, which puts right at 165.
    RECT rect{dlu.x, dlu.y, dlu.w, dlu.h};
    ::MapDialogRect(window, &rect);
    return {rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
  }
  // Screen coordinates are mapped into the dialog's client area, the same space as expectedRect.
  RECT actualRect(int id) const {
    RECT rect;
    ::GetWindowRect(control(id), &rect);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // As the control tells its dialog when the user has changed it.
  void notifyCommand(int id, WORD code) {
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control(id)));
  }

  // The log's colours come from here, in the order shown by kLogColours.
  Win32Resources resources{
      .instance = ::GetModuleHandleW(nullptr), .imageResource = {}, .richTextColours = kLogColours};
  Dialog dialog{everyKind()};
  Win32DialogView view{dialog, resources, DialogFrame::MainWindow};
  HWND window = nullptr;
  std::vector<std::pair<int, Notification>> heard;
  std::function<void()> onEdit;  // what the edit field's handler does besides recording
};

TEST_F(Win32DialogViewTest, EachKindIsTheRealControlWithItsStyle) {
  ASSERT_NE(window, nullptr);
  struct Expected {
    int id;
    const wchar_t* windowClass;
    LONG_PTR styleMask;
    LONG_PTR style;
  };
  for (const Expected& e : {
           // The masks pick out what each kind must have: SS_TYPEMASK isolates the static's type,
           // and CBS_SORT sits in the unsorted list's mask so that it must be off. The editable
           // list must be CBS_DROPDOWN (2), not CBS_DROPDOWNLIST (3). For the address and tab
           // controls only the class is checked.
           Expected{kLabel, L"Static", SS_TYPEMASK, SS_CENTER},
           Expected{kGroup, L"Button", BS_TYPEMASK, BS_GROUPBOX},
           Expected{kButton, L"Button", BS_TYPEMASK | WS_TABSTOP, BS_PUSHBUTTON | WS_TABSTOP},
           Expected{kCheck, L"Button", BS_TYPEMASK, BS_AUTOCHECKBOX},
           Expected{kList, L"ComboBox", CBS_DROPDOWNLIST | CBS_SORT, CBS_DROPDOWNLIST},
           Expected{kEditableList, L"ComboBox", CBS_DROPDOWNLIST, CBS_DROPDOWN},
           Expected{kEdit, L"Edit", ES_RIGHT | ES_AUTOHSCROLL, ES_RIGHT | ES_AUTOHSCROLL},
           Expected{kAddress, WC_IPADDRESSW, 0, 0},
           Expected{kTabs, WC_TABCONTROLW, 0, 0},
           Expected{kLog, kRichEditClass, ES_READONLY | ES_MULTILINE, ES_READONLY | ES_MULTILINE},
       }) {
    SCOPED_TRACE(e.id);
    ASSERT_NE(control(e.id), nullptr);
    // Class names are compared without regard to case.
    EXPECT_EQ(_wcsicmp(className(control(e.id)).c_str(), e.windowClass), 0);
    EXPECT_EQ(styleOf(control(e.id)) & e.styleMask, e.style);
  }
}

TEST_F(Win32DialogViewTest, ControlsSitAtTheirTemplateRectanglesInDialogUnits) {
  RECT frame;
  ::GetClientRect(window, &frame);
  // The client area must be the template's 300x200 dialog units.
  const RECT size = expectedRect({0, 0, 300, 200});
  EXPECT_EQ(frame.right, size.right);
  EXPECT_EQ(frame.bottom, size.bottom);
  for (const ControlTemplate& c : dialog.layout().controls) {
    // A combo box window takes its own height from the system, whatever height the template gives.
    if (c.id <= 0 || c.kind == ControlKind::DropDownList) continue;  // a list's height is its own
    SCOPED_TRACE(c.id);
    const RECT expected = expectedRect(c.rect);
    const RECT actual = actualRect(c.id);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
  }
}

TEST_F(Win32DialogViewTest, TemplateStateIsShown) {
  EXPECT_EQ(textOf(control(kLabel)), "Model Name:");
  EXPECT_EQ(textOf(control(kEdit)), "300");
  EXPECT_EQ(::SendMessageW(control(kList), CB_GETCOUNT, 0, 0), 3);
  // No item is selected until the model selects one, so the list reports CB_ERR.
  EXPECT_EQ(::SendMessageW(control(kList), CB_GETCURSEL, 0, 0), CB_ERR);
  DWORD address = 0;
  ::SendMessageW(control(kAddress), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  EXPECT_EQ(address, ipv4(192, 168, 10, 10));
  EXPECT_EQ(::SendMessageW(control(kTabs), TCM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_FALSE(styleOf(control(kHiddenButton)) & WS_VISIBLE);
  EXPECT_FALSE(::IsWindowEnabled(control(kEditableList)));
  // Creating the controls and filling them reported nothing as user input.
  EXPECT_TRUE(heard.empty());
}

TEST_F(Win32DialogViewTest, ProgramChangesShowWithoutEcho) {
  // Each change is made through the model alone; the checks below read the real controls.
  dialog.setText(kEdit, "250");
  dialog.select(kList, 2);
  dialog.setChecked(kCheck, true);
  dialog.setAddress(kAddress, ipv4(10, 0, 0, 7));
  dialog.insertTabItem(kTabs, 1, "Network");
  dialog.setCurrentTab(kTabs, 1);
  dialog.setText(kButton, "Set Offline");
  dialog.hide(kLabel);
  dialog.disable(kEdit);

  EXPECT_EQ(textOf(control(kEdit)), "250");
  EXPECT_EQ(::SendMessageW(control(kList), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(::SendMessageW(control(kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
  DWORD address = 0;
  ::SendMessageW(control(kAddress), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  EXPECT_EQ(address, ipv4(10, 0, 0, 7));
  EXPECT_EQ(::SendMessageW(control(kTabs), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(::SendMessageW(control(kTabs), TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(textOf(control(kButton)), "Set Offline");
  EXPECT_FALSE(styleOf(control(kLabel)) & WS_VISIBLE);
  EXPECT_FALSE(::IsWindowEnabled(control(kEdit)));
  // The edit field's own EN_CHANGE is not taken for input: its handler heard the model once.
  EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{{kEdit, Notification::EditChanged}}));
  EXPECT_EQ(dialog.text(kEdit), "250");
}

TEST_F(Win32DialogViewTest, UserInputReachesTheModelOnce) {
  ::SendMessageW(control(kEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"120"));
  ::SendMessageW(control(kList), CB_SETCURSEL, 1, 0);
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would send is
  // sent by hand. WM_SETTEXT makes the edit field send EN_CHANGE, and BM_CLICK sends BN_CLICKED.
  notifyCommand(kList, CBN_SELCHANGE);
  ::SendMessageW(control(kCheck), BM_CLICK, 0, 0);
  ::SendMessageW(control(kButton), BM_CLICK, 0, 0);

  EXPECT_EQ(dialog.text(kEdit), "120");
  EXPECT_EQ(dialog.selection(kList), 1);
  EXPECT_TRUE(dialog.isChecked(kCheck));
  // Each input reached the model once, in the order it was made.
  EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{
                       {kEdit, Notification::EditChanged},
                       {kList, Notification::SelectionChanged},
                       {kCheck, Notification::Clicked},
                       {kButton, Notification::Clicked},
                   }));
}

TEST_F(Win32DialogViewTest, ChoosingATabReachesTheModel) {
  dialog.insertTabItem(kTabs, 1, "Network");
  ::SendMessageW(control(kTabs), TCM_SETCURSEL, 1, 0);
  NMHDR header{control(kTabs), static_cast<UINT_PTR>(kTabs), static_cast<UINT>(TCN_SELCHANGE)};
  ::SendMessageW(window, WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(dialog.currentTab(kTabs), 1);
  EXPECT_EQ(
      heard,
      (std::vector<std::pair<int, Notification>>{{kTabs, Notification::TabSelectionChanged}}));
}

TEST_F(Win32DialogViewTest, TypingAnOctetSetsTheAddress) {
  // The address control's first field is its first child.
  HWND firstField = ::GetWindow(control(kAddress), GW_CHILD);
  // The address control's first field is its first child window.
  ASSERT_NE(firstField, nullptr);
  ::SendMessageW(control(kAddress), IPM_CLEARADDRESS, 0, 0);
  ::SendMessageW(firstField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"172"));
  // The first octet sits in the top byte of the packed address, so shifting by 24 gives 172.
  EXPECT_EQ(dialog.address(kAddress) >> 24, 172u);
}

TEST_F(Win32DialogViewTest, AHandlerThatRewritesTheTextIsShown) {
  // Cuts the text to three characters from inside the edit handler, so the model's change arrives
  // while the control's own EN_CHANGE is being handled.
  onEdit = [this] {
    if (dialog.text(kEdit).size() > 3) dialog.setText(kEdit, dialog.text(kEdit).substr(0, 3));
  };
  ::SendMessageW(control(kEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"12345"));
  // "12345" is cut to "123" in the model and in the control alike.
  EXPECT_EQ(dialog.text(kEdit), "123");
  EXPECT_EQ(textOf(control(kEdit)), "123");
}

TEST_F(Win32DialogViewTest, InputTheModelRefusesIsUndone) {
  dialog.disable(kCheck);
  // A click the control took before the model had a say.
  ::SendMessageW(control(kCheck), BM_SETCHECK, BST_CHECKED, 0);
  // The control is already checked when the click notification arrives. The model is disabled, so
  // it refuses the click and the view unchecks the control again.
  notifyCommand(kCheck, BN_CLICKED);
  EXPECT_FALSE(dialog.isChecked(kCheck));
  EXPECT_EQ(::SendMessageW(control(kCheck), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The window is brought to the foreground so that it can take the keyboard focus.
TEST_F(Win32DialogViewTest, FocusGoesToTheFieldWithItsTextSelected) {
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  dialog.focus(kEdit);
  dialog.selectAllText(kEdit);
  EXPECT_EQ(::GetFocus(), control(kEdit));
  // The start and end values EM_GETSEL should overwrite are set wrong beforehand, so the check
  // fails if nothing was written. A start of 0 and an end of 3 cover all of "300".
  DWORD start = 1, end = 0;
  ::SendMessageW(control(kEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
}

TEST_F(Win32DialogViewTest, LogPiecesKeepTheirColoursAndTheNewestTextWithinTheLimit) {
  dialog.appendRichText(kLog, 0, "red\n");
  dialog.appendRichText(kLog, 1, "blue\n");
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  CHARRANGE first{0, 1};
  ::SendMessageW(control(kLog), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&first));
  ::SendMessageW(control(kLog), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.crTextColor, RGB(255, 0, 0));
  // Position 4 follows the first piece's four characters, so it is the first letter of the blue
  // piece.
  CHARRANGE second{4, 5};
  ::SendMessageW(control(kLog), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&second));
  ::SendMessageW(control(kLog), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.crTextColor, RGB(0, 0, 255));

  const std::string line(999, 'x');
  // Forty lines of 1000 characters each: 40000 characters are appended before the newest piece.
  for (int i = 0; i < 40; ++i) dialog.appendRichText(kLog, 0, line + "\n");
  dialog.appendRichText(kLog, 1, "newest\n");
  // GTL_NUMCHARS with GTL_PRECISE asks for an exact character count; 1200 is the UTF-16 code page.
  GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto length =
      ::SendMessageW(control(kLog), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0);
  // The text stays within kRichTextLimit, yet the newest piece is still there, so older text gave
  // way.
  EXPECT_LE(length, static_cast<LRESULT>(kRichTextLimit));
  EXPECT_NE(textOf(control(kLog)).find("newest"), std::string::npos);
}

TEST(Win32DialogPages, APageIsAChildDialogShownAndHiddenByTheModel) {
  Dialog host{
      {.id = 1,
       .widthDlu = 300,
       .heightDlu = 200,
       .font = {"MS Shell Dlg", 8},
       .controls = {{.id = kTabs, .kind = ControlKind::TabControl, .rect = {10, 10, 200, 150}}}}};
  Dialog page{{.id = 2,
               .widthDlu = 190,
               .heightDlu = 120,
               .font = {"MS Shell Dlg", 8},
               .controls = {{.id = kButton,
                             .kind = ControlKind::PushButton,
                             .text = "Reset Printer",
                             .rect = {5, 5, 60, 14}}}}};
  int clicks = 0;
  page.on(kButton, Notification::Clicked, [&] { ++clicks; });
  // Hidden in the model before the view exists, so the page window is created hidden.
  page.hideDialog();
  const Win32Resources resources{
      .instance = ::GetModuleHandleW(nullptr), .imageResource = {}, .richTextColours = {}};
  Win32DialogView hostView(host, resources, DialogFrame::MainWindow);
  Win32DialogView pageView(page, resources, DialogFrame::Page);
  ASSERT_NE(hostView.create(nullptr), nullptr);
  // The page is created with the host's tab control as its parent window.
  HWND pageWindow = pageView.create(hostView.controlWindow(kTabs));
  ASSERT_NE(pageWindow, nullptr);
  EXPECT_EQ(::GetParent(pageWindow), hostView.controlWindow(kTabs));
  EXPECT_TRUE(styleOf(pageWindow) & WS_CHILD);
  EXPECT_FALSE(::IsWindowVisible(pageWindow));
  page.showDialog();
  EXPECT_TRUE(styleOf(pageWindow) & WS_VISIBLE);
  ::SendMessageW(pageView.controlWindow(kButton), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace z3mq
