#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <chrono>
#include <functional>
#include <memory>

#include "win32gui/message_window.h"

namespace z3mq {

inline constexpr std::chrono::milliseconds kPumpBound{5000};

// Serves this thread's messages until the condition holds, for at most bound; whether it held.
inline bool pumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds bound = kPumpBound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  return true;
}

// Runs actions later from this thread's message loop, whichever loop serves it then (a modal
// box's included): so a test reaches into a box that its code under test is waiting in.
class Later {
 public:
  Later()
      : window_([](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
          if (message != WM_APP) return std::nullopt;
          std::unique_ptr<std::function<void()>>(reinterpret_cast<std::function<void()>*>(lParam))
              ->
              operator()();
          return 0;
        }) {}

  void post(std::function<void()> action) {
    ::PostMessageW(window_.window(), WM_APP, 0,
                   reinterpret_cast<LPARAM>(new std::function<void()>(std::move(action))));
  }

 private:
  MessageWindow window_;
};

// The enabled top-level window of this thread with this caption: a modal box that is open (a
// dialog box shows itself only once its loop first runs idle).
inline HWND openBox(const wchar_t* caption) {
  struct Search {
    const wchar_t* caption;
    HWND found = nullptr;
  } search{caption};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        wchar_t text[128] = {};
        ::GetWindowTextW(window, text, 128);
        if (::IsWindowEnabled(window) && std::wstring_view(text) == s->caption) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace z3mq
