/*
 * Runs a message-only window on a thread of its own. The window registers for notifications of the
 * listed device-interface classes, turns arrival and removal messages into DeviceEvents, and
 * queues them under a mutex while setting a manual-reset event. The constructor blocks until the
 * thread has published the window handle, or null, so window() is settled once construction
 * returns. drain() takes the queue and resets the event. The destructor posts WM_CLOSE, which
 * destroys the window, ends the message loop, unregisters the notifications and lets the thread be
 * joined.
 */
#include "link/win32/device_notifications.h"

#include <array>

#include "link/win32/wide_text.h"

namespace z3mq {
namespace {

constexpr wchar_t kWindowClass[] = L"z3mqDeviceNotifications";

// The device-interface classes watched, in the order they are registered.
constexpr std::array<GUID, 6> kWatchedClasses{{
    {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}},  // USB device
    {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}},  // disk
    {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}},  // HID
    {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}},  // NDIS LAN
    {0x219D0508, 0x57A8, 0x4FF5, {0x97, 0xA1, 0xBD, 0x86, 0x58, 0x7C, 0x6C, 0x7E}},
    {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}},  // COM port
}};

}  // namespace

DeviceEvent deviceEventOf(WPARAM code, const DEV_BROADCAST_HDR* record) {
  DeviceEvent event;
  event.code = static_cast<std::uint32_t>(code);
  // Only device-interface records carry dbcc_name, and the cast is valid only after this type
  // check.
  if (record != nullptr && record->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
    const auto* interfaceRecord = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(record);
    event.interfaceName = wideToAnsi(interfaceRecord->dbcc_name);
  }
  return event;
}

DeviceNotificationWindow::DeviceNotificationWindow()
    : arrived_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  // The thread gets this handle by value; it stays open because the constructor waits on it before
  // the local closes it.
  UniqueHandle ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // If either event could not be made, no thread starts and window_ stays null, which is the "not
  // available" state.
  if (!arrived_.valid() || !ready.valid()) return;
  thread_ = std::thread([this, handle = ready.get()] { run(handle); });
  ::WaitForSingleObject(ready.get(), INFINITE);
}

DeviceNotificationWindow::~DeviceNotificationWindow() {
  // WM_CLOSE reaches windowProcedure on the window's thread; WM_DESTROY then posts WM_QUIT, which
  // ends the loop in run() so the join can return.
  if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
  if (thread_.joinable()) thread_.join();
}

std::vector<DeviceEvent> DeviceNotificationWindow::drain() {
  std::lock_guard lock(mutex_);
  // Copying, clearing and resetting the event all happen under the lock, so a queue() that comes
  // after the reset sets the event again and no event is lost.
  std::vector<DeviceEvent> events(queued_.begin(), queued_.end());
  queued_.clear();
  ::ResetEvent(arrived_.get());
  return events;
}

void DeviceNotificationWindow::queue(DeviceEvent event) {
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(event));
  ::SetEvent(arrived_.get());
}

void DeviceNotificationWindow::run(HANDLE ready) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);  // fails harmlessly when a second window registers it again
  // Passing this as the create parameter lets WM_NCCREATE store it in GWLP_USERDATA before any
  // device message arrives.
  HWND window = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, this);
  std::vector<HDEVNOTIFY> registrations;
  if (window != nullptr) {
    for (const GUID& watched : kWatchedClasses) {
      DEV_BROADCAST_DEVICEINTERFACE_W filter{};
      filter.dbcc_size = sizeof filter;
      filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
      filter.dbcc_classguid = watched;
      // A class whose registration fails is skipped; the other classes are still watched.
      if (HDEVNOTIFY handle =
              ::RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE)) {
        registrations.push_back(handle);
      }
    }
  }
  // window_ is written before ready is set, so the constructor reads the final value after its
  // wait.
  window_ = window;
  ::SetEvent(ready);
  if (window == nullptr) return;

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  for (HDEVNOTIFY handle : registrations) ::UnregisterDeviceNotification(handle);
}

LRESULT CALLBACK DeviceNotificationWindow::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                           LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      ::SetWindowLongPtrW(
          window, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      break;
    case WM_DEVICECHANGE:
      // Other WM_DEVICECHANGE codes are not queued, but they are still answered with TRUE.
      if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) {
        auto* self =
            reinterpret_cast<DeviceNotificationWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // self was stored at WM_NCCREATE, the window's first message, so it is set by the time
        // device messages arrive.
        self->queue(deviceEventOf(wParam, reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam)));
      }
      return TRUE;  // a query for permission to remove a device is always granted
    case WM_CLOSE:
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace z3mq
