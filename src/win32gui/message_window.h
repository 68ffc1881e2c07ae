#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <functional>
#include <optional>

namespace z3mq {

// A message-only window of the thread that makes it: timers and posted work arrive through that
// thread's message queue, whatever window the program shows (or before it shows one).
class MessageWindow {
 public:
  // A result for the messages it handles; the rest get the default handling.
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

  explicit MessageWindow(Handler handler);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  Handler handler_;
  HWND window_ = nullptr;
};

}  // namespace z3mq
