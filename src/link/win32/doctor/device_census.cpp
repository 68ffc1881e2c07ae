/*
 * Implements DeviceCensus with SetupAPI and the configuration manager. It walks every device node
 * under the USB enumerator, present or not, and keeps those whose instance id names a known
 * printer. For each it records presence, driver service, problem code, port name and the matching
 * printer interface path. openError tries an exclusive overlapped open of a device and reports the
 * Windows error.
 */
#include "link/win32/doctor/device_census.h"

// clang-format off
#include <windows.h>
#include <cfgmgr32.h>
#include <setupapi.h>
// clang-format on

#include <algorithm>
#include <cwctype>

#include "link/device_link.h"
#include "link/win32/device_path.h"
#include "link/win32/unique_handle.h"
#include "link/win32/wide_text.h"

namespace z3mq {
namespace {

std::wstring lowered(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

std::wstring instanceIdOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
  wchar_t id[MAX_DEVICE_ID_LEN] = {};
  // A failed lookup gives an empty id, which names no printer, so printerNodes skips that node.
  if (!::SetupDiGetDeviceInstanceIdW(set, &device, id, MAX_DEVICE_ID_LEN, nullptr)) return {};
  return id;
}

std::wstring serviceOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
  wchar_t service[256] = {};
  // Passing two bytes less than the buffer keeps the last wide character zero, so the string stays
  // terminated even if the value fills the buffer.
  if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_SERVICE, nullptr,
                                           reinterpret_cast<BYTE*>(service), sizeof service - 2,
                                           nullptr)) {
    return {};
  }
  return service;
}

std::wstring portNameOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
  HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[64] = {};
  // The same two-byte margin keeps the zero-initialised buffer terminated.
  DWORD size = sizeof name - 2;
  DWORD type = 0;
  const bool read = ::RegQueryValueExW(key, L"PortName", nullptr, &type,
                                       reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS &&
                    type == REG_SZ;
  ::RegCloseKey(key);
  // Only a REG_SZ value is used as a port name; any other type gives an empty name.
  return read ? name : L"";
}

// "\\?\usb#vid_28e9&pid_018a#0001#{guid}" belongs to "USB\VID_28E9&PID_018A\0001".
std::string interfacePathOf(const std::wstring& instanceId,
                            const std::vector<DiscoveredPrinter>& interfaces) {
  std::wstring wanted = lowered(instanceId);
  // Lowering the id and turning backslashes into '#' gives the form the interface path embeds. The
  // '#' on both sides stops "\0001" from matching a longer segment such as "#00012#".
  std::replace(wanted.begin(), wanted.end(), L'\\', L'#');
  for (const DiscoveredPrinter& printer : interfaces) {
    if (lowered(ansiToWide(printer.nodePath)).find(L"#" + wanted + L"#") != std::wstring::npos) {
      return printer.nodePath;
    }
  }
  return {};
}

}  // namespace

std::vector<PrinterDeviceNode> SetupApiCensus::printerNodes() {
  std::vector<PrinterDeviceNode> nodes;
  // Without DIGCF_PRESENT: phantoms too.
  HDEVINFO set = ::SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_ALLCLASSES);
  if (set == INVALID_HANDLE_VALUE) return nodes;
  // The printer interfaces are enumerated once for the whole walk and reused for every node.
  const std::vector<DiscoveredPrinter> interfaces = enumerateUsbPrinters();
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    const std::wstring instanceId = instanceIdOf(set, device);
    const PrinterModel* model = printerNamedIn(lowered(instanceId));
    if (model == nullptr) continue;
    ULONG status = 0;
    ULONG problem = 0;
    // A node counts as present only when its status can be read; the problem code is kept only for
    // present nodes that have DN_HAS_PROBLEM set.
    const bool present =
        ::CM_Get_DevNode_Status(&status, &problem, device.DevInst, 0) == CR_SUCCESS;
    nodes.push_back({model, wideToAnsi(instanceId), present, wideToAnsi(serviceOf(set, device)),
                     present && (status & DN_HAS_PROBLEM) != 0 ? problem : 0,
                     wideToAnsi(portNameOf(set, device)), interfacePathOf(instanceId, interfaces)});
  }
  ::SetupDiDestroyDeviceInfoList(set);
  return nodes;
}

DWORD SetupApiCensus::openError(const std::string& device) {
  UniqueHandle opened(::CreateFileW(ansiToWide(win32DeviceName(device)).c_str(),
                                    GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr));
  return opened.valid() ? ERROR_SUCCESS : ::GetLastError();
}

}  // namespace z3mq
