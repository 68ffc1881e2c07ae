/*
 * Tests USB printer discovery and path classification against a scripted interface set.
 * ScriptedSet answers pathAt for each enumeration index and hands out a real handle from
 * openExclusive only for scripted members that open. findUsbPrinter walks the set in order and
 * opens only paths it recognises as printers. It fills the PrinterSession with the first one that
 * opens and keeps a recognised path even when the open fails. Separate cases check
 * classifyInterfacePath and win32DeviceName on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/win32/device_path.h"
#include "link/win32/usb_discovery.h"

namespace z3mq {
namespace {

// The kCdc and kPrn constants are the serial-emulation and printer-class interface paths of each
// family, as the classification cases below map them. kMouse matches neither family.
const std::wstring kCdcZ3m =
    L"\\\\?\\usb#vid_045b&pid_5310#5&1a2b3c&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const std::wstring kPrnZ3m =
    L"\\\\?\\usb#vid_045b&pid_5311#5&1a2b3c&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const std::wstring kCdcQ470 =
    L"\\\\?\\usb#vid_28e9&pid_018a#6&aa&0&3#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const std::wstring kPrnQ470 =
    L"\\\\?\\usb#vid_0fe6&pid_8121#6&bb&0&4#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const std::wstring kMouse =
    L"\\\\?\\usb#vid_046d&pid_c077#7&cc&0&5#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

// One scripted member per index; past the script the set says NoMoreItems, unless it never ends.
struct ScriptedMember {
  // Found, Failed, or NoMoreItems, returned as is for this index.
  DeviceInterfaceSet::Member result;
  std::wstring path;
  // When false, openExclusive returns an empty handle, as when another program holds the device.
  bool opens = true;
};

class ScriptedSet final : public DeviceInterfaceSet {
 public:
  // An endless set answers Failed past its script, forcing discovery to stop on its own failure
  // limit.
  explicit ScriptedSet(std::vector<ScriptedMember> members, bool endless = false)
      : members_(std::move(members)), endless_(endless) {}

  // Counts every call, including those past the script, so a test can bound how far discovery kept
  // asking.
  Member pathAt(std::uint32_t index, std::wstring& path) override {
    ++asked;
    // The path is left untouched for indexes past the script.
    if (index >= members_.size()) return endless_ ? Member::Failed : Member::NoMoreItems;
    path = members_[index].path;
    return members_[index].result;
  }

  // Records every path it is asked to open, so tests can prove that foreign or unusable paths were
  // never opened.
  UniqueHandle openExclusive(const std::wstring& path) override {
    opened.push_back(path);
    for (const ScriptedMember& member : members_) {
      // Any real handle stands for the device.
      if (member.path == path && member.opens) {
        // The event handle only has to be valid. UniqueHandle closes it when the session lets go.
        return UniqueHandle(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
      }
    }
    // An empty handle stands for a failed open.
    return {};
  }

  std::uint32_t asked = 0;
  std::vector<std::wstring> opened;

 private:
  std::vector<ScriptedMember> members_;
  bool endless_;
};

// Each wchar_t is truncated to char, which is enough for the ASCII paths here.
std::string narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

constexpr auto kFound = DeviceInterfaceSet::Member::Found;
constexpr auto kFailed = DeviceInterfaceSet::Member::Failed;

// The mouse comes first but is not opened. The Z3M printer-class path opens first, so the later
// Q470 path is never tried.
TEST(Win32Discovery, TheFirstEnumeratedPrinterWinsAndForeignDevicesAreNotOpened) {
  ScriptedSet set({{kFound, kMouse}, {kFound, kPrnZ3m}, {kFound, kCdcQ470}});
  PrinterSession session;
  EXPECT_TRUE(findUsbPrinter(set, session).valid());
  EXPECT_EQ(session.devicePath, narrow(kPrnZ3m));
  // The productId matches the pid in kPrnZ3m's path.
  EXPECT_EQ(session.deviceModel->productId, 0x5311);
  EXPECT_EQ(set.opened, std::vector<std::wstring>{kPrnZ3m});
}

TEST(Win32Discovery, ABusyPrinterIsPassedOverAndTheNextOneFound) {
  ScriptedSet set({{kFound, kCdcZ3m, false}, {kFound, kPrnQ470}});
  PrinterSession session;
  EXPECT_TRUE(findUsbPrinter(set, session).valid());
  EXPECT_EQ(session.devicePath, narrow(kPrnQ470));
}

// The busy path stays in the session even though no valid handle came back.
TEST(Win32Discovery, WithOnlyABusyPrinterNothingIsFoundButItsPathIsKept) {
  ScriptedSet set({{kFound, kCdcQ470, false}, {kFound, kMouse}});
  PrinterSession session;
  EXPECT_FALSE(findUsbPrinter(set, session).valid());
  EXPECT_EQ(session.devicePath, narrow(kCdcQ470));
}

// A path left by an earlier search survives when nothing recognised turns up, and the mouse is
// never opened.
TEST(Win32Discovery, WithoutAMatchingPathThePathFoundEarlierStays) {
  ScriptedSet set({{kFound, kMouse}});
  PrinterSession session;
  session.devicePath = narrow(kCdcZ3m);
  EXPECT_FALSE(findUsbPrinter(set, session).valid());
  EXPECT_EQ(session.devicePath, narrow(kCdcZ3m));
  EXPECT_TRUE(set.opened.empty());
}

// Failed members do not end the enumeration. Discovery moves on to the next index.
TEST(Win32Discovery, AMemberThatCannotBeReadIsSkipped) {
  ScriptedSet set({{kFailed, L""}, {kFailed, L""}, {kFound, kCdcZ3m}});
  PrinterSession session;
  EXPECT_TRUE(findUsbPrinter(set, session).valid());
  EXPECT_EQ(session.devicePath, narrow(kCdcZ3m));
}

// After one Found member, every later index fails. Discovery must give up after
// kMaxFailedMembersInARow failures in a row, so at most 1 plus that many calls are made.
TEST(Win32Discovery, ASetThatNeverSaysNoMoreItemsStillEnds) {
  ScriptedSet set({{kFound, kMouse}}, /*endless=*/true);
  PrinterSession session;
  EXPECT_FALSE(findUsbPrinter(set, session).valid());
  EXPECT_LE(set.asked, 1 + kMaxFailedMembersInARow);
}

// tooLong has more characters than kDevicePathCapacity. fits has capacity minus 1, leaving room
// for the terminator, so only fits is opened.
TEST(Win32Discovery, APathLongerThanThePathBufferIsPassedOver) {
  const std::wstring tooLong = kCdcQ470 + std::wstring(kDevicePathCapacity, L'x');
  const std::wstring fits = kCdcZ3m + std::wstring(kDevicePathCapacity - 1 - kCdcZ3m.size(), L'x');
  ScriptedSet set({{kFound, tooLong}, {kFound, fits}});
  PrinterSession session;
  EXPECT_TRUE(findUsbPrinter(set, session).valid());
  EXPECT_EQ(session.devicePath, narrow(fits));
  EXPECT_EQ(set.opened, std::vector<std::wstring>{fits});
}

struct ClassCase {
  const char* name;
  std::wstring path;
  PrinterFamily family;
  LinkKind linkKind;
};

class Win32Classification : public testing::TestWithParam<ClassCase> {};

TEST_P(Win32Classification, FamilyAndLinkKindFollowFromThePath) {
  const PathClass found = classifyInterfacePath(GetParam().path);
  EXPECT_EQ(found.family, GetParam().family);
  EXPECT_EQ(found.linkKind, GetParam().linkKind);
}

// The uppercase path is not matched as Z3M serial emulation and gets Q470 printer class. A path
// holding both a Q470 printer-class id and a Z3M serial id is classified by the serial id.
INSTANTIATE_TEST_SUITE_P(
    Paths, Win32Classification,
    testing::Values(
        ClassCase{"Z3mCdc", kCdcZ3m, PrinterFamily::Z3M, LinkKind::SerialEmulate},
        ClassCase{"Z3mPrinterClass", kPrnZ3m, PrinterFamily::Z3M, LinkKind::ActualUsb},
        ClassCase{"Q470Cdc", kCdcQ470, PrinterFamily::Q470, LinkKind::SerialEmulate},
        ClassCase{"Q470PrinterClass", kPrnQ470, PrinterFamily::Q470, LinkKind::ActualUsb},
        // The ids are compared in lower case only, as the system spells interface paths.
        ClassCase{"UpperCaseIsNotRecognised", L"\\\\?\\USB#VID_045B&PID_5310#1#{x}",
                  PrinterFamily::Q470, LinkKind::ActualUsb},
        ClassCase{"SerialEmulationIsLookedForFirst", L"vid_0fe6&pid_8121 vid_045b&pid_5310",
                  PrinterFamily::Z3M, LinkKind::SerialEmulate}),
    [](const testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

TEST(Win32DeviceName, ComPortsGetTheDevicePrefixAndOtherNamesStay) {
  EXPECT_EQ(win32DeviceName("COM5"), "\\\\.\\COM5");
  EXPECT_EQ(win32DeviceName("com12"), "\\\\.\\com12");
  EXPECT_EQ(win32DeviceName("\\\\.\\COM5"), "\\\\.\\COM5");
  EXPECT_EQ(win32DeviceName(narrow(kCdcQ470)), narrow(kCdcQ470));
  EXPECT_EQ(win32DeviceName("COMX"), "COMX");
}

}  // namespace
}  // namespace z3mq
