/*
 * Gives a DeviceEventWait that blocks until a watched device arrives or is removed, or until
 * Ctrl+C, Ctrl+Break or closing the console sets a manual-reset event. The constructor publishes
 * that event in a process-wide atomic for the console handler and registers the handler. The
 * destructor unregisters the handler and clears the atomic. next() waits on the interrupt event
 * and, when the notification window exists, on its arrived event as well; only the arrived event
 * yields a batch, which is drained from the window's queue.
 */
#include "link/device_event_wait.h"

#include <windows.h>

#include <atomic>

#include "link/win32/device_notifications.h"
#include "link/win32/unique_handle.h"

namespace z3mq {
namespace {

// The event that Ctrl+C, Ctrl+Break and closing the console set; all the handler may touch.
std::atomic<HANDLE> interruptEvent{nullptr};

BOOL WINAPI setInterruptEvent(DWORD) {
  const HANDLE event = interruptEvent.load();
  // With no wait alive, FALSE passes the signal on to the next handler in the chain.
  if (event == nullptr) return FALSE;
  ::SetEvent(event);
  return TRUE;
}

// Device notifications until Ctrl+C.
class NotificationWait final : public DeviceEventWait {
 public:
  // The event is manual-reset, so once it is set, every later next() returns nullopt at once.
  NotificationWait() : interrupted_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    interruptEvent = interrupted_.get();
    ::SetConsoleCtrlHandler(setInterruptEvent, TRUE);
  }
  ~NotificationWait() override {
    ::SetConsoleCtrlHandler(setInterruptEvent, FALSE);
    interruptEvent = nullptr;
  }

  std::string_view notWatchingReason() const override {
    return notifications_.window() != nullptr ? "" : "device notifications are not available";
  }

  std::optional<std::vector<DeviceEvent>> next() override {
    const HANDLE events[2] = {interrupted_.get(), notifications_.arrived()};
    // With no window, only the interrupt event is waited on, so next() can only end interrupted.
    const DWORD count = notifications_.window() != nullptr ? 2 : 1;
    // When both events are set, the lower index wins, so an interrupt takes precedence over queued
    // events; a failed wait also ends with nullopt.
    if (::WaitForMultipleObjects(count, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
      return std::nullopt;
    }
    return notifications_.drain();
  }

 private:
  UniqueHandle interrupted_;
  DeviceNotificationWindow notifications_;
};

}  // namespace

std::unique_ptr<DeviceEventWait> makeDeviceEventWait() {
  return std::make_unique<NotificationWait>();
}

}  // namespace z3mq
