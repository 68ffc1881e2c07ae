#pragma once

// clang-format off
#include <windows.h>
#include <dbt.h>
// clang-format on

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "link/device_event.h"
#include "link/win32/unique_handle.h"

namespace z3mq {

// The event a WM_DEVICECHANGE message carries: its code, and the interface name (dbcc_name, in the
// ANSI code page) when the record is a device-interface one. Other records (volumes, ports) and
// an absent record give no name.
DeviceEvent deviceEventOf(WPARAM code, const DEV_BROADCAST_HDR* record);

// A message-only window, on a thread of its own, registered for arrivals and removals of the six
// device-interface classes the window of the desktop program watches (USB devices, disks, HID,
// network adapters, one more class, COM ports). Arrivals and removals are queued and announced
// by an event; every other notification is answered and dropped.
class DeviceNotificationWindow {
 public:
  DeviceNotificationWindow();
  ~DeviceNotificationWindow();
  DeviceNotificationWindow(const DeviceNotificationWindow&) = delete;
  DeviceNotificationWindow& operator=(const DeviceNotificationWindow&) = delete;

  // Null when the window could not be made.
  HWND window() const { return window_; }
  // Set while events are queued.
  HANDLE arrived() const { return arrived_.get(); }
  std::vector<DeviceEvent> drain();

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void run(HANDLE ready);
  void queue(DeviceEvent event);

  UniqueHandle arrived_;
  std::mutex mutex_;
  std::deque<DeviceEvent> queued_;
  HWND window_ = nullptr;
  std::thread thread_;
};

}  // namespace z3mq
