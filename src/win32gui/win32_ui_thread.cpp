#include "win32gui/win32_ui_thread.h"

#include <memory>

namespace z3mq {
namespace {

// lParam: a std::function<void()> made with new, owned by the message.
constexpr UINT kRunPosted = WM_APP + 1;

}  // namespace

Win32UiThread::Win32UiThread()
    : threadId_(::GetCurrentThreadId()),
      window_([this](UINT message, WPARAM, LPARAM lParam) { return onMessage(message, lParam); }) {}

Win32UiThread::~Win32UiThread() {
  // No worker may wait for a message that will not be handled; the ones still queued go unrun.
  setAccepting(false);
  MSG message;
  while (::PeekMessageW(&message, window_.window(), kRunPosted, kRunPosted, PM_REMOVE)) {
    delete reinterpret_cast<std::function<void()>*>(message.lParam);
  }
}

void Win32UiThread::post(std::function<void()> function) {
  auto posted = std::make_unique<std::function<void()>>(std::move(function));
  if (::PostMessageW(window_.window(), kRunPosted, 0, reinterpret_cast<LPARAM>(posted.get()))) {
    posted.release();
  }
}

bool Win32UiThread::onUiThread() const {
  return ::GetCurrentThreadId() == threadId_;
}

void Win32UiThread::requestRepaint() {
  post([this] {
    if (repaintTarget_ != nullptr) ::InvalidateRect(repaintTarget_, nullptr, FALSE);
  });
}

std::optional<LRESULT> Win32UiThread::onMessage(UINT message, LPARAM lParam) {
  if (message != kRunPosted) return std::nullopt;
  const std::unique_ptr<std::function<void()>> posted(
      reinterpret_cast<std::function<void()>*>(lParam));
  (*posted)();
  return 0;
}

}  // namespace z3mq
