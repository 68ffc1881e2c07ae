#include "win32gui/win32_timers.h"

namespace z3mq {

Win32Timers::Win32Timers()
    : window_([this](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_TIMER) return std::nullopt;
        // A tick of a timer stopped meanwhile may still be queued.
        if (isRunning(static_cast<int>(wParam))) tick(static_cast<int>(wParam));
        return 0;
      }) {}

void Win32Timers::start(int timerId, std::chrono::milliseconds period) {
  // The same id again replaces the timer, with the new period.
  if (::SetTimer(window_.window(), static_cast<UINT_PTR>(timerId),
                 static_cast<UINT>(period.count()), nullptr) != 0) {
    running_.insert(timerId);
  }
}

void Win32Timers::stop(int timerId) {
  ::KillTimer(window_.window(), static_cast<UINT_PTR>(timerId));
  running_.erase(timerId);
}

}  // namespace z3mq
