// Drives the real z3mq-setting-tool.exe from outside, as the system and a user would: starts it
// with no printer present, makes a Q470 printer present (its device interface in the registry,
// where SetupAPI finds it; the test has linked the interface's name to the printer's port in the
// prefix), announces the arrival to the program's notification window, waits until the window
// has read the printer and the test says the printer has nothing more to answer (CLOSE_WHEN, a
// file, appears), then closes the window while the link's read is outstanding.
//
// Usage: window_driver PROGRAM RECORDING INSTANCE CLOSE_WHEN
// Prints what the window showed, one "name: text" line each, and how long the program took to end
// after the close; exits 1 with the reason when the window did not get that far.
// clang-format off
#include <windows.h>
#include <dbt.h>
// clang-format on

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win32gui/other_program.h"

namespace {

using namespace std::chrono_literals;
using z3mq::holdsWithin;
using z3mq::textOfWindow;

constexpr wchar_t kCaption[] = L"Z3M/Q470 Setting Tool Rev2.0";
constexpr wchar_t kNotificationClass[] = L"z3mqDeviceNotifications";
constexpr wchar_t kUsbDeviceClass[] = L"{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr wchar_t kDeviceClasses[] =
    L"System\\CurrentControlSet\\Control\\DeviceClasses\\{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr wchar_t kUsbEnum[] = L"System\\CurrentControlSet\\Enum\\USB\\VID_28E9&PID_018A";
// Long enough for a window that starts Wine's desktop on a loaded machine.
constexpr auto kStartBound = 60s;
constexpr auto kReadBound = 30s;

struct Control {
  const char* name;
  int id;
};
constexpr Control kShownControls[] = {
    {"search button", 1259}, {"device label", 1258},     {"link type label", 1262},
    {"model name", 1242},    {"firmware version", 1243}, {"serial number", 1307},
};
constexpr int kSearchButton = 1259;
constexpr int kDeviceLabel = 1258;
constexpr int kSerialNumberLabel = 1307;
constexpr int kActivityLog = 1007;

std::string utf8(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  return bytes;
}

std::wstring controlText(HWND window, int id) {
  return textOfWindow(::GetDlgItem(window, id));
}

bool setText(HKEY key, const wchar_t* name, const std::wstring& value) {
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
         ERROR_SUCCESS;
}

// The device interface of a 28E9:018A printer as Windows keeps it when the printer is attached:
// the device instance, and the interface with its link, which SetupAPI lists as present.
class RegisteredPrinter {
 public:
  explicit RegisteredPrinter(const std::wstring& instance)
      : interfaceKey_(std::wstring(kDeviceClasses) + L"\\##?#USB#VID_28E9&PID_018A#" + instance +
                      L"#" + kUsbDeviceClass),
        instanceKey_(std::wstring(kUsbEnum) + L"\\" + instance) {
    remove();
  }
  ~RegisteredPrinter() { remove(); }

  bool add(const std::wstring& interfaceName, const std::wstring& instance) {
    bool ok = create(instanceKey_, L"ClassGUID", L"{4d36e978-e325-11ce-bfc1-08002be10318}");
    ok = ok && create(interfaceKey_, L"DeviceInstance", L"USB\\VID_28E9&PID_018A\\" + instance);
    ok = ok && create(interfaceKey_ + L"\\#", L"SymbolicLink", interfaceName);
    HKEY control = nullptr;
    if (!ok ||
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, (interfaceKey_ + L"\\#\\Control").c_str(), 0, nullptr,
                          0, KEY_WRITE, nullptr, &control, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const DWORD linked = 1;
    ok = ::RegSetValueExW(control, L"Linked", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&linked),
                          sizeof linked) == ERROR_SUCCESS;
    ::RegCloseKey(control);
    return ok;
  }

 private:
  static bool create(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const bool ok = setText(key, name, value);
    ::RegCloseKey(key);
    return ok;
  }

  void remove() const {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, interfaceKey_.c_str());
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, instanceKey_.c_str());
  }

  std::wstring interfaceKey_;
  std::wstring instanceKey_;
};

// The program's message-only window that receives its device notifications.
HWND notificationWindowOf(DWORD process) {
  HWND window = nullptr;
  while ((window = ::FindWindowExW(HWND_MESSAGE, window, kNotificationClass, nullptr)) != nullptr) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == process) return window;
  }
  return nullptr;
}

// WM_DEVICECHANGE with a device-interface record, as the system sends it: its record is carried
// over to the other process.
bool announceArrival(HWND window, const std::wstring& interfaceName) {
  const std::size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                           (interfaceName.size() + 1) * sizeof(wchar_t);
  std::vector<std::byte> bytes(size);
  auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
  record->dbcc_size = static_cast<DWORD>(size);
  record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  std::memcpy(record->dbcc_name, interfaceName.c_str(),
              (interfaceName.size() + 1) * sizeof(wchar_t));
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL,
                               reinterpret_cast<LPARAM>(record), SMTO_ABORTIFHUNG, 5000,
                               &result) != 0;
}

void printShown(HWND window) {
  for (const Control& control : kShownControls) {
    std::printf("%s: %s\n", control.name, utf8(controlText(window, control.id)).c_str());
  }
  // The rich-text control ends each line with a carriage return.
  std::wstring log = controlText(window, kActivityLog);
  std::size_t start = 0;
  for (std::size_t end; (end = log.find_first_of(L"\r\n", start)) != std::wstring::npos;
       start = end + 1) {
    if (end > start) std::printf("log: %s\n", utf8(log.substr(start, end - start)).c_str());
  }
  if (start < log.size()) std::printf("log: %s\n", utf8(log.substr(start)).c_str());
}

int fail(const char* what) {
  std::printf("failed: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return fail("usage: window_driver PROGRAM RECORDING INSTANCE CLOSE_WHEN");
  const std::wstring instance = argv[3];
  const std::wstring interfaceName =
      L"\\\\?\\USB#VID_28E9&PID_018A#" + instance + L"#" + kUsbDeviceClass;
  RegisteredPrinter registered(instance);

  const z3mq::StartedProgram program(L"\"" + std::wstring(argv[1]) + L"\" --record \"" + argv[2] +
                                     L"\"");
  if (!program.started()) return fail("the program could not be started");
  const HWND window = program.waitForWindow(kCaption, kStartBound);
  if (window == nullptr) {
    const auto status = program.waitForEnd(std::chrono::milliseconds(0));
    std::printf("exit status: %lu\n", status ? static_cast<unsigned long>(*status) : 0ul);
    return fail(status ? "the program ended before its window appeared" : "no window appeared");
  }
  // The search at start-up finds nothing: the printer is not there yet.
  if (!holdsWithin(kStartBound,
                   [&] { return controlText(window, kDeviceLabel) == L"No Device"; })) {
    return fail("the search at start-up did not end with No Device");
  }

  if (!registered.add(interfaceName, instance)) return fail("the device could not be registered");
  const HWND notifications = notificationWindowOf(program.id());
  if (notifications == nullptr) return fail("the program has no notification window");
  if (!announceArrival(notifications, interfaceName)) return fail("the arrival was not taken");
  // The search reports the printer online, and the serial number, the last of the identity the
  // window reads, has arrived.
  const bool read = holdsWithin(kReadBound, [&] {
    const std::wstring label = controlText(window, kSerialNumberLabel);
    return controlText(window, kSearchButton) == L"Set Offline" &&
           std::wstring_view(label).starts_with(L"SN: ");
  });
  printShown(window);
  if (!read) return fail("the window did not read the printer");
  const wchar_t* closeWhen = argv[4];
  if (!holdsWithin(kReadBound,
                   [&] { return ::GetFileAttributesW(closeWhen) != INVALID_FILE_ATTRIBUTES; })) {
    return fail("the test did not say when to close");
  }

  const auto closing = std::chrono::steady_clock::now();
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  const auto status = program.waitForEnd(10s);
  if (!status) return fail("the program did not end after its window was closed");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - closing);
  std::printf("ended after close in ms: %lld\n", static_cast<long long>(took.count()));
  std::printf("exit status: %lu\n", static_cast<unsigned long>(*status));
  return 0;
}
