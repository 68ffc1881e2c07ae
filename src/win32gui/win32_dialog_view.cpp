/*
 * Builds each dialog from an in-memory template through the dialog manager and keeps it bound to
 * its Dialog model in both directions. dialogProcedure finds the view through DWLP_USER, set at
 * WM_INITDIALOG, and offers each message to the owner's hook before handle. User input arrives as
 * WM_COMMAND and WM_NOTIFY and becomes the model's user... calls. Model changes arrive through the
 * observer interface and are written by sync, under an Applying guard that makes onCommand and
 * onNotify ignore the notifications those writes cause.
 */
#include "win32gui/win32_dialog_view.h"

// clang-format off
#include <commctrl.h>
#include <richedit.h>
// clang-format on

#include <string>

#include "ui/control_state_changes.h"
#include "win32gui/wide_utf8.h"
#include "win32gui/window_dpi.h"

namespace z3mq {
namespace {

std::wstring windowText(HWND control) {
  // The extra character is room for the terminating NUL; the count GetWindowTextW returns then
  // trims the string to what was copied, empty when the control has no text.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

HFONT createFont(UINT dpi, const TextFont& font) {
  // A negative height asks for that character height in pixels: 9 points at 96 dpi give -MulDiv(9,
  // 96, 72) = -12, and at 144 dpi -18.
  const int height = -::MulDiv(font.pointSize, static_cast<int>(dpi), 72);
  return ::CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, utf8ToWide(font.face).c_str());
}

std::uint32_t shownAddress(HWND control) {
  DWORD address = 0;
  ::SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  return address;
}

LONG richTextLength(HWND log) {
  // An exact count of characters in code page 1200 (UTF-16), the same units the EM_EXSETSEL
  // positions use.
  GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
  return static_cast<LONG>(
      ::SendMessageW(log, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

void selectRichText(HWND log, LONG from, LONG to) {
  CHARRANGE range{from, to};
  ::SendMessageW(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

// Holds off the view's own writes from being taken for input.
class Applying {
 public:
  // A count rather than a flag, so guards may nest and the view stays applying until the last one
  // ends.
  explicit Applying(int& depth) : depth_(depth) { ++depth_; }
  ~Applying() { --depth_; }
  Applying(const Applying&) = delete;
  Applying& operator=(const Applying&) = delete;

 private:
  int& depth_;
};

}  // namespace

bool registerControlClasses() {
  static const bool registered = [] {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    const bool common = ::InitCommonControlsEx(&classes) != FALSE;
    // The rich-edit library is loaded even when the common controls failed, because it is
    // evaluated first; it is never freed.
    return ::LoadLibraryW(L"msftedit.dll") != nullptr && common;
  }();
  return registered;
}

Win32DialogView::Win32DialogView(Dialog& dialog, const Win32Resources& resources, DialogFrame frame,
                                 DialogMessageHook hook)
    : dialog_(dialog),
      resources_(resources),
      frame_(frame),
      hook_(std::move(hook)),
      template_(inMemoryTemplate(dialog.layout(), frame, resources.imageResource)) {
  registerControlClasses();
}

Win32DialogView::~Win32DialogView() {
  // window_ is already null when WM_DESTROY ran, so a window destroyed elsewhere is not destroyed
  // again.
  if (window_ != nullptr) ::DestroyWindow(window_);
  dialog_.removeObserver(*this);
  for (HFONT font : fonts_) ::DeleteObject(font);
}

HWND Win32DialogView::create(HWND parent) {
  return ::CreateDialogIndirectParamW(resources_.instance,
                                      reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), parent,
                                      dialogProcedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR Win32DialogView::runModal(HWND owner) {
  return ::DialogBoxIndirectParamW(resources_.instance,
                                   reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), owner,
                                   dialogProcedure, reinterpret_cast<LPARAM>(this));
}

HWND Win32DialogView::controlWindow(int id) const {
  // Ids the model does not know, non-positive ids and a view without a window all give null, which
  // sync treats as nothing to do.
  return id > 0 && window_ != nullptr && dialog_.hasControl(id) ? ::GetDlgItem(window_, id)
                                                                : nullptr;
}

INT_PTR CALLBACK Win32DialogView::dialogProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  // WM_INITDIALOG carries the view pointer passed by create or runModal; storing it and running
  // initialise first means the hook never sees a null window_.
  if (message == WM_INITDIALOG) {
    auto* view = reinterpret_cast<Win32DialogView*>(lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    view->initialise(window);
  }
  auto* view = reinterpret_cast<Win32DialogView*>(::GetWindowLongPtrW(window, DWLP_USER));
  // Messages the dialog manager sends before WM_INITDIALOG find no view and get FALSE, the default
  // handling.
  return view == nullptr ? FALSE : view->handle(message, wParam, lParam);
}

INT_PTR Win32DialogView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (hook_) {
    if (const std::optional<INT_PTR> result = hook_(window_, message, wParam, lParam)) {
      return *result;
    }
  }
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;  // the focus goes to the first control that takes it
    case WM_COMMAND:
      // A zero lParam marks a menu or accelerator command rather than a control notification, and
      // the view leaves it to the hook.
      if (lParam != 0) onCommand(LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_NOTIFY:
      onNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return FALSE;
    case WM_DESTROY:
      // The model stops notifying once the window is gone, and the null window_ makes later syncs
      // and the destructor leave it alone.
      dialog_.removeObserver(*this);
      window_ = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

void Win32DialogView::initialise(HWND window) {
  window_ = window;
  applyControlFonts(windowDpi(window));
  for (const ControlTemplate& control : dialog_.layout().controls) {
    // Each control's whole current state is written before the view observes the model, so the
    // window starts as the model stands.
    if (control.id > 0) syncAll(control.id);
  }
  // A page is shown here only when its model dialog is visible; later changes arrive through
  // dialogVisibilityChanged.
  if (frame_ == DialogFrame::Page && dialog_.isDialogVisible()) ::ShowWindow(window, SW_SHOW);
  dialog_.addObserver(*this);
}

void Win32DialogView::applyControlFonts(UINT dpi) {
  std::vector<HFONT> previous = std::move(fonts_);
  fonts_.clear();
  for (const ControlTemplate& control : dialog_.layout().controls) {
    if (!control.font || control.id <= 0) continue;
    HFONT font = createFont(dpi, *control.font);
    fonts_.push_back(font);
    ::SendMessageW(controlWindow(control.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // Only once no control uses them any more.
  for (HFONT font : previous) ::DeleteObject(font);
}

void Win32DialogView::onCommand(int id, WORD code) {
  // While the view writes into a control, the resulting notification is dropped, so the model
  // never takes its own values back as input.
  if (applying_ > 0 || !dialog_.hasControl(id)) return;
  HWND control = controlWindow(id);
  switch (dialog_.kind(id)) {
    case ControlKind::PushButton:
      if (code == BN_CLICKED) dialog_.userClick(id);
      break;
    case ControlKind::CheckBox:
      if (code != BN_CLICKED) break;
      dialog_.userClick(id);
      sync(id, ControlChange::Check);  // a refused click is undone
      break;
    case ControlKind::DropDownList: {
      if (code != CBN_SELCHANGE) break;
      const int index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
      // Only a real change reaches the model; the sync after it restores the model's selection if
      // the model refused or moved it.
      if (index != dialog_.selection(id)) dialog_.userSelect(id, index);
      sync(id, ControlChange::Selection);
      break;
    }
    case ControlKind::Edit:
      if (code != EN_CHANGE) break;
      // Each change sends the whole text; the sync that follows rewrites the field only when the
      // model kept something else.
      dialog_.userSetText(id, wideToUtf8(windowText(control)));
      sync(id, ControlChange::Text);
      break;
    case ControlKind::Ipv4Address:
      if (code != EN_CHANGE) break;
      if (shownAddress(control) != dialog_.address(id)) {
        dialog_.userSetAddress(id, shownAddress(control));
      }
      sync(id, ControlChange::Address);
      break;
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::Picture:
    case ControlKind::TabControl:
    case ControlKind::RichText:
      break;
  }
}

void Win32DialogView::onNotify(const NMHDR& header) {
  const int id = static_cast<int>(header.idFrom);
  // Only a selection change of a tab control the model knows reaches it; every other notification
  // is ignored.
  if (applying_ > 0 || header.code != TCN_SELCHANGE || !dialog_.hasControl(id) ||
      dialog_.kind(id) != ControlKind::TabControl) {
    return;
  }
  // The index is read from the control, then written back from the model, so a refused change
  // snaps back.
  dialog_.userSelectTab(id, static_cast<int>(::SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0)));
  sync(id, ControlChange::CurrentTab);
}

void Win32DialogView::syncAll(int id) {
  switch (dialog_.kind(id)) {
    case ControlKind::DropDownList:
      syncListItems(id);
      break;
    // Twice the bound leaves room for a piece appended before appendRichText trims the log back to
    // kRichTextLimit.
    case ControlKind::RichText:
      // The model keeps its own bound; the control must not refuse text before it.
      ::SendMessageW(controlWindow(id), EM_EXLIMITTEXT, 0, 2 * kRichTextLimit);
      // The log is rebuilt piece by piece in the model's order, each piece in its own colour.
      for (const ColouredText& piece : dialog_.richText(id)) appendRichText(id, piece);
      break;
    default:
      break;
  }
  // The list items are filled in first, then every state the model lists for this kind is written,
  // so a selection index refers to the new items.
  for (const ControlChange change : changesShowingState(dialog_.kind(id))) sync(id, change);
}

void Win32DialogView::controlChanged(const Dialog&, int controlId, ControlChange change) {
  sync(controlId, change);
}

void Win32DialogView::dialogVisibilityChanged(const Dialog&) {
  if (window_ != nullptr) ::ShowWindow(window_, dialog_.isDialogVisible() ? SW_SHOW : SW_HIDE);
}

void Win32DialogView::sync(int id, ControlChange change) {
  HWND control = controlWindow(id);
  if (control == nullptr) return;
  const Applying applying(applying_);
  switch (change) {
    case ControlChange::Visibility:
      ::ShowWindow(control, dialog_.isVisible(id) ? SW_SHOW : SW_HIDE);
      break;
    case ControlChange::Enabled:
      ::EnableWindow(control, dialog_.isEnabled(id));
      break;
    case ControlChange::Text: {
      // Rewriting the same text would lose the caret of a field being typed in.
      const std::wstring text = utf8ToWide(dialog_.text(id));
      if (windowText(control) != text) ::SetWindowTextW(control, text.c_str());
      break;
    }
    case ControlChange::Selection:
      ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(dialog_.selection(id)), 0);
      break;
    case ControlChange::Check:
      ::SendMessageW(control, BM_SETCHECK, dialog_.isChecked(id) ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ControlChange::Address:
      // An address being typed reads as the model's already; setting it would move the caret.
      if (::SendMessageW(control, IPM_ISBLANK, 0, 0) != 0 ||
          shownAddress(control) != dialog_.address(id)) {
        ::SendMessageW(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(dialog_.address(id)));
      }
      break;
    case ControlChange::TabItems:
      syncTabItems(id);
      break;
    case ControlChange::CurrentTab:
      ::SendMessageW(control, TCM_SETCURSEL, static_cast<WPARAM>(dialog_.currentTab(id)), 0);
      break;
    case ControlChange::RichText:
      appendRichText(id, dialog_.richText(id).back());
      break;
    // WM_NEXTDLGCTL with TRUE takes wParam as the control's handle; sent to the top-level dialog,
    // it moves the focus as the dialog manager does.
    case ControlChange::Focus:
      ::SendMessageW(::GetAncestor(control, GA_ROOT), WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(control), TRUE);
      break;
    case ControlChange::TextSelection:
      // EM_SETSEL with 0 and -1 selects all the text; a start of -1 removes the selection instead.
      if (dialog_.isAllTextSelected(id)) {
        ::SendMessageW(control, EM_SETSEL, 0, -1);
      } else {
        ::SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
      }
      break;
  }
}

void Win32DialogView::syncListItems(int id) {
  HWND list = controlWindow(id);
  // The list is cleared and refilled in the model's order; no selection is set here.
  const Applying applying(applying_);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : dialog_.items(id)) {
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(utf8ToWide(item).c_str()));
  }
}

void Win32DialogView::syncTabItems(int id) {
  HWND tabs = controlWindow(id);
  const std::vector<std::string>& items = dialog_.items(id);
  // Surplus tabs are deleted from the end, existing ones renamed and missing ones inserted: 5 tabs
  // and 3 items delete 4 and 3, then set 0 to 2.
  int count = static_cast<int>(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  while (count > static_cast<int>(items.size())) ::SendMessageW(tabs, TCM_DELETEITEM, --count, 0);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    std::wstring text = utf8ToWide(items[static_cast<std::size_t>(i)]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    ::SendMessageW(tabs, i < count ? TCM_SETITEMW : TCM_INSERTITEMW, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(&item));
  }
  ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(dialog_.currentTab(id)), 0);
}

void Win32DialogView::appendRichText(int id, const ColouredText& piece) {
  HWND log = controlWindow(id);
  const auto colour = static_cast<std::size_t>(piece.colour);
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = piece.colour >= 0 && colour < resources_.richTextColours.size()
                           ? resources_.richTextColours[colour]
                           : RGB(0, 0, 0);
  // Collapsing the selection at the end and formatting it makes only the inserted text take the
  // piece's colour.
  const LONG end = richTextLength(log);
  selectRichText(log, end, end);
  ::SendMessageW(log, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  ::SendMessageW(log, EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(utf8ToWide(piece.text).c_str()));
  // The same bound as the model's, keeping the newest text.
  const LONG excess = richTextLength(log) - static_cast<LONG>(kRichTextLimit);
  // Over the bound, the oldest characters go: with the limit at L and L + 30 characters, the first
  // 30 are replaced by nothing.
  if (excess > 0) {
    selectRichText(log, 0, excess);
    ::SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    // The caret returns to the new end, so the scroll below shows the newest text.
    const LONG newEnd = richTextLength(log);
    selectRichText(log, newEnd, newEnd);
  }
  ::SendMessageW(log, EM_SCROLLCARET, 0, 0);
}

}  // namespace z3mq
