#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <functional>

#include "ui/posted_ui_thread.h"
#include "win32gui/message_window.h"

namespace z3mq {

// The hand-off to the Win32 UI thread (the thread that constructs it): each task is posted as a
// private message to a window of that thread, so it runs from the thread's message loop, or from
// the loop of a message box that a handler has open.
class Win32UiThread : public PostedUiThread {
 public:
  Win32UiThread();
  ~Win32UiThread() override;

  void requestRepaint() override;
  // The window that repaint requests invalidate.
  void setRepaintTarget(HWND target) { repaintTarget_ = target; }

 protected:
  void post(std::function<void()> function) override;
  bool onUiThread() const override;

 private:
  std::optional<LRESULT> onMessage(UINT message, LPARAM lParam);

  const DWORD threadId_;
  MessageWindow window_;
  HWND repaintTarget_ = nullptr;
};

}  // namespace z3mq
