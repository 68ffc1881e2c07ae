/*
 * Shows the About box modally from its template; its handler widens the box to its controls on
 * creation and ends it with the command's id on OK or Cancel.
 */
#include "win32gui/about_box.h"

#include <algorithm>

#include "app/about_box_template.h"

namespace z3mq {
namespace {

// Its second line runs past the template's right edge: the box grows to hold its controls,
// keeping their left margin on the right.
void growToContent(HWND box) {
  // UnionRect ignores an empty rectangle, so the first child's rectangle becomes the start.
  RECT content{};
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
    ::UnionRect(&content, &content, &rect);
  }
  RECT client;
  ::GetClientRect(box, &client);
  // The client size is a floor; 14 pixels go right and 7 below the controls: a control ending at x
  // 300 in a 250-wide client gives 314.
  const int width = std::max<int>(client.right, content.right + 14);
  const int height = std::max<int>(client.bottom, content.bottom + 7);
  // SetWindowPos takes the outer size, so the box's own styles add their frame and caption.
  RECT frame{0, 0, width, height};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_EXSTYLE)));
  ::SetWindowPos(box, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void runAboutBox(HWND owner, const Win32Resources& resources) {
  Dialog model(aboutBoxTemplate());
  Win32DialogView view(
      model, resources, DialogFrame::ModalBox,
      [](HWND box, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
          growToContent(box);
          return std::nullopt;
        }
        // Enter, Escape and the close box.
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
          ::EndDialog(box, LOWORD(wParam));
          return TRUE;
        }
        return std::nullopt;
      });
  view.runModal(owner);
}

}  // namespace z3mq
