/*
 * Tests turning WM_DEVICECHANGE messages into DeviceEvent values and queuing them through a hidden
 * notification window. interfaceRecord builds the variable-length broadcast record the system
 * would pass in lParam. deviceEventOf extracts a name only from device-interface records.
 * DeviceNotificationWindow queues arrivals and complete removals, signals arrived(), and hands
 * them out through drain().
 */
#include "link/win32/device_notifications.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace z3mq {
namespace {

// A DEV_BROADCAST_DEVICEINTERFACE_W record with its name, as the system sends it.
std::vector<std::uint8_t> interfaceRecord(const std::wstring& name) {
  // The record ends in a variable-length name, so its size is the offset of dbcc_name plus the
  // name with its terminator. For example, a 3-character name adds 4 wchar_t.
  const std::size_t size =
      offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (name.size() + 1) * sizeof(wchar_t);
  // The bytes start zeroed, so fields the test does not set, such as dbcc_reserved, are zero.
  std::vector<std::uint8_t> bytes(size);
  auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
  // The record's own size field must cover the whole name.
  record->dbcc_size = static_cast<DWORD>(size);
  record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  // Copies the terminating null too, so the name can be read as a C string.
  std::memcpy(record->dbcc_name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  return bytes;
}

// Upper case, as the system reports interface paths in these records.
const std::wstring kQ470Name =
    L"\\\\?\\USB#VID_28E9&PID_018A#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

TEST(Win32DeviceEvent, AnInterfaceRecordGivesItsNameAndOtherRecordsNone) {
  const auto record = interfaceRecord(kQ470Name);
  const DeviceEvent arrival =
      deviceEventOf(DBT_DEVICEARRIVAL, reinterpret_cast<const DEV_BROADCAST_HDR*>(record.data()));
  // 0x8000 is the value of DBT_DEVICEARRIVAL, so the code is passed through unchanged.
  EXPECT_EQ(arrival.code, 0x8000u);
  EXPECT_EQ(arrival.interfaceName,
            "\\\\?\\USB#VID_28E9&PID_018A#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");

  // A volume record has a different dbcv_devicetype, so it yields an event without an interface
  // name.
  DEV_BROADCAST_VOLUME volume{};
  volume.dbcv_size = sizeof volume;
  volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  EXPECT_FALSE(
      deviceEventOf(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<const DEV_BROADCAST_HDR*>(&volume))
          .interfaceName);
  // A null header, as sent with DBT_DEVNODES_CHANGED, also yields no name.
  EXPECT_FALSE(deviceEventOf(DBT_DEVNODES_CHANGED, nullptr).interfaceName);
}

TEST(Win32DeviceNotifications, ArrivalsAndRemovalsReachTheQueueAndOtherEventsDoNot) {
  DeviceNotificationWindow notifications;
  ASSERT_NE(notifications.window(), nullptr);
  const auto record = interfaceRecord(kQ470Name);
  const auto lParam = reinterpret_cast<LPARAM>(record.data());
  // SendMessageW to a window of the same thread runs its procedure at once, so every event is
  // queued or dropped before the wait below.
  EXPECT_EQ(::SendMessageW(notifications.window(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0), TRUE);
  // A query-remove is answered TRUE, which lets the removal proceed.
  EXPECT_EQ(::SendMessageW(notifications.window(), WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, lParam),
            TRUE);
  ::SendMessageW(notifications.window(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lParam);
  ::SendMessageW(notifications.window(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, lParam);

  // The arrived event is signalled once events are queued. The 10-second bound only guards against
  // a hang.
  ASSERT_EQ(::WaitForSingleObject(notifications.arrived(), 10000), WAIT_OBJECT_0);
  const std::vector<DeviceEvent> events = notifications.drain();
  // Only the arrival and the remove-complete were queued. The nodes-changed and query-remove
  // messages were not.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, 0x8000u);
  // 0x8004 is the value of DBT_DEVICEREMOVECOMPLETE.
  EXPECT_EQ(events[1].code, 0x8004u);
  EXPECT_EQ(events[1].interfaceName, events[0].interfaceName);
  // After drain the event is no longer signalled, so a waiter does not wake for an empty queue.
  EXPECT_EQ(::WaitForSingleObject(notifications.arrived(), 0), WAIT_TIMEOUT);
}

}  // namespace
}  // namespace z3mq
