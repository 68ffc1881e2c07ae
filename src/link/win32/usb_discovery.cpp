/*
 * Finds USB printers among the device interfaces that SetupAPI reports as present.
 * visitPrinterPaths walks a DeviceInterfaceSet by index, reading each member's path with pathAt
 * and matching it to a known model with printerNamedIn. findUsbPrinter stops at the first match
 * that opens exclusively and records it in the session. enumerateUsbPrinters collects every match
 * without opening any. SetupApiInterfaceSet owns the device information list from construction to
 * destruction, so a walk must end while the set is alive.
 */
#include "link/win32/usb_discovery.h"

// clang-format off
#include <windows.h>
#include <initguid.h>
#include <setupapi.h>
#include <usbiodef.h>
// clang-format on

#include <vector>

#include "link/device_link.h"
#include "link/win32/device_path.h"
#include "link/win32/wide_text.h"

namespace z3mq {
namespace {

// Calls found(path, model) for each member that names a known printer, in enumeration order,
// until it returns true or the set ends. Members that cannot be read are passed over.
template <typename Found>
void visitPrinterPaths(DeviceInterfaceSet& set, Found found) {
  // Only consecutive failures count, because a readable member resets the count. With the limit of
  // 256, the walk ends after 256 unreadable members in a row.
  std::uint32_t failedInARow = 0;
  for (std::uint32_t index = 0; failedInARow < kMaxFailedMembersInARow; ++index) {
    std::wstring path;
    const DeviceInterfaceSet::Member member = set.pathAt(index, path);
    if (member == DeviceInterfaceSet::Member::NoMoreItems) return;
    if (member == DeviceInterfaceSet::Member::Failed) {
      ++failedInARow;
      continue;
    }
    failedInARow = 0;
    if (const PrinterModel* model = printerNamedIn(path); model != nullptr && found(path, *model)) {
      return;
    }
  }
}

}  // namespace

SetupApiInterfaceSet::SetupApiInterfaceSet()
    : set_(::SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USB_DEVICE, nullptr, nullptr,
                                  DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}

SetupApiInterfaceSet::~SetupApiInterfaceSet() {
  if (set_ != INVALID_HANDLE_VALUE) ::SetupDiDestroyDeviceInfoList(set_);
}

DeviceInterfaceSet::Member SetupApiInterfaceSet::pathAt(std::uint32_t index, std::wstring& path) {
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof data;
  if (!::SetupDiEnumDeviceInterfaces(set_, nullptr, &GUID_DEVINTERFACE_USB_DEVICE, index, &data)) {
    return ::GetLastError() == ERROR_NO_MORE_ITEMS ? Member::NoMoreItems : Member::Failed;
  }
  DWORD size = 0;
  ::SetupDiGetDeviceInterfaceDetailW(set_, &data, nullptr, 0, &size, nullptr);
  // The first detail call passes no buffer only to learn the size. A size smaller than the fixed
  // structure means no path can follow.
  if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return Member::Failed;
  std::vector<std::uint8_t> record(size);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(record.data());
  // cbSize must hold the size of the fixed structure, not the size of the whole buffer.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  if (!::SetupDiGetDeviceInterfaceDetailW(set_, &data, detail, size, nullptr, nullptr)) {
    return Member::Failed;
  }
  path = detail->DevicePath;
  return Member::Found;
}

UniqueHandle SetupApiInterfaceSet::openExclusive(const std::wstring& path) {
  // Share mode 0 makes the open fail while any other handle holds the device, and a handle made
  // here keeps others out.
  return UniqueHandle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
}

UniqueHandle findUsbPrinter(DeviceInterfaceSet& set, PrinterSession& session) {
  UniqueHandle opened;
  visitPrinterPaths(set, [&](const std::wstring& path, const PrinterModel& model) {
    std::string ansiPath = wideToAnsi(path);
    // Example: a 256-character path needs 257 bytes with its terminator, so it is skipped and the
    // walk goes on to the next member.
    if (ansiPath.size() + 1 > kDevicePathCapacity) return false;
    session.devicePath = std::move(ansiPath);
    session.deviceModel = &model;
    opened = set.openExclusive(path);
    return opened.valid();
  });
  return opened;
}

std::vector<DiscoveredPrinter> enumerateUsbPrinters() {
  std::vector<DiscoveredPrinter> printers;
  SetupApiInterfaceSet set;
  visitPrinterPaths(set, [&](const std::wstring& path, const PrinterModel& model) {
    const std::string ansiPath = wideToAnsi(path);
    printers.push_back({ansiPath, model.vendorId, model.productId, ansiPath, &model});
    // Returning false keeps the walk going over every member.
    return false;
  });
  return printers;
}

}  // namespace z3mq
