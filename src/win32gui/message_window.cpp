/*
 * Creates a message-only window whose procedure hands each message to the handler given at
 * construction. When the handler returns no result, the message gets the default procedure. The
 * object's address reaches the window's user data at WM_NCCREATE, and the destructor destroys the
 * window.
 */
#include "win32gui/message_window.h"

#include <utility>

namespace z3mq {
namespace {

constexpr wchar_t kWindowClass[] = L"z3mqMessageWindow";

}  // namespace

MessageWindow::MessageWindow(Handler handler) : handler_(std::move(handler)) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);  // fails harmlessly when already registered
  // The handler can already run here for the creation messages, while window_ is still null.
  window_ = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, this);
}

MessageWindow::~MessageWindow() {
  if (window_ != nullptr) ::DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  if (message == WM_NCCREATE) {
    ::SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  // Messages that arrive before WM_NCCREATE find no object and get the default handling.
  auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && self->handler_) {
    if (const std::optional<LRESULT> result = self->handler_(message, wParam, lParam)) {
      return *result;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace z3mq
