// Starts an installed z3mq-setting-tool.exe in demo mode, waits (bounded) until its window shows
// the simulated printer as connected, then closes the window as a user would and checks that the
// program ends, and ends well.
// Usage: win32gui_installed_window_check <path of z3mq-setting-tool.exe>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "win32gui/other_program.h"

namespace {

constexpr wchar_t kCaption[] = L"Z3M/Q470 Setting Tool Rev2.0";
// The device label once the simulated Q470 is online.
constexpr wchar_t kConnectedLabel[] = L"Q470";

BOOL CALLBACK matchConnectedLabel(HWND window, LPARAM context) {
  if (z3mq::textOfWindow(window) != kConnectedLabel) return TRUE;
  *reinterpret_cast<bool*>(context) = true;
  return FALSE;
}

int fail(const char* what) {
  std::fprintf(stderr, "installed window: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace std::chrono_literals;
  if (argc != 2) return fail("usage: win32gui_installed_window_check PROGRAM");
  const z3mq::StartedProgram program(L"\"" + std::wstring(argv[1]) + L"\" --simulate q470");
  if (!program.started()) return fail("the program could not be started");

  const HWND window = program.waitForWindow(kCaption, 30s);
  const bool connected =
      window != nullptr && z3mq::holdsWithin(30s, [&] {
        bool found = false;
        ::EnumChildWindows(window, matchConnectedLabel, reinterpret_cast<LPARAM>(&found));
        return found;
      });
  if (window != nullptr) ::PostMessageW(window, WM_CLOSE, 0, 0);
  const auto status = program.waitForEnd(15s);

  if (window == nullptr) return fail("no main window appeared");
  if (!connected) return fail("the simulated printer did not come online");
  if (!status) return fail("the program did not end after its window was closed");
  if (*status != 0) return fail("the program ended with a failure status");
  std::printf("installed window: demo printer online, closed cleanly\n");
  return 0;
}
