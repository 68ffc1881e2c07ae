#pragma once

#include <cstdint>
#include <string>

#include "link/session.h"
#include "link/win32/unique_handle.h"

namespace z3mq {

// The present USB device interfaces and the exclusive open, as discovery uses them: SetupAPI and
// CreateFileW in the program, scripted in tests.
class DeviceInterfaceSet {
 public:
  enum class Member { Found, NoMoreItems, Failed };

  virtual ~DeviceInterfaceSet() = default;
  // The device path of the member at index: Found with the path, NoMoreItems past the last one,
  // Failed when this member cannot be read.
  virtual Member pathAt(std::uint32_t index, std::wstring& path) = 0;
  // Opens the path for reading and writing, shared with no one.
  virtual UniqueHandle openExclusive(const std::wstring& path) = 0;
};

// The interfaces of the class GUID_DEVINTERFACE_USB_DEVICE present now.
class SetupApiInterfaceSet final : public DeviceInterfaceSet {
 public:
  SetupApiInterfaceSet();
  ~SetupApiInterfaceSet() override;
  SetupApiInterfaceSet(const SetupApiInterfaceSet&) = delete;
  SetupApiInterfaceSet& operator=(const SetupApiInterfaceSet&) = delete;

  Member pathAt(std::uint32_t index, std::wstring& path) override;
  UniqueHandle openExclusive(const std::wstring& path) override;

 private:
  void* set_;  // HDEVINFO
};

// Device paths are kept in 256 bytes with their terminator; a longer one is passed over.
inline constexpr std::size_t kDevicePathCapacity = 256;

// After this many members in a row that cannot be read, the set is taken to have no more: a set
// that never says so must not keep discovery going for ever.
inline constexpr std::uint32_t kMaxFailedMembersInARow = 256;

// Walks the set in order and returns the first known printer that opens exclusively, or an
// invalid handle. Each matching path is recorded in session.devicePath (and its printer in
// session.deviceModel) before its open is tried, so they name the last one tried even when none
// opens; they are left as they were when no path matches.
UniqueHandle findUsbPrinter(DeviceInterfaceSet& set, PrinterSession& session);

}  // namespace z3mq
