// Starts an installed z3mq-setting-tool.exe in demo mode, waits (bounded) until its window shows
// the simulated printer as connected, then closes the window as a user would and checks that the
// program ends, and ends well.
// Usage: win32gui_installed_window_check <path of z3mq-setting-tool.exe>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kCaption[] = L"Z3M/Q470 Setting Tool Rev2.0";
// The device label once the simulated Q470 is online.
constexpr wchar_t kConnectedLabel[] = L"Q470";

std::wstring textOf(HWND window) {
  wchar_t text[128] = {};
  ::GetWindowTextW(window, text, 128);
  return text;
}

struct MainWindowSearch {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK matchMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<MainWindowSearch*>(context);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != search->process || textOf(window) != kCaption) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK matchConnectedLabel(HWND window, LPARAM context) {
  if (textOf(window) != kConnectedLabel) return TRUE;
  *reinterpret_cast<bool*>(context) = true;
  return FALSE;
}

// The other program's state can only be looked at, not waited on: look again until it holds or
// the bound has passed.
template <class Condition>
bool holdsWithin(std::chrono::seconds bound, Condition condition) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ::Sleep(50);
  }
  return true;
}

int fail(const char* what) {
  std::fprintf(stderr, "installed window: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace std::chrono_literals;
  if (argc != 2) return fail("usage: win32gui_installed_window_check PROGRAM");
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" --simulate q470";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program)) {
    return fail("the program could not be started");
  }
  ::CloseHandle(program.hThread);

  MainWindowSearch search{program.dwProcessId};
  const bool shown = holdsWithin(30s, [&] {
    ::EnumWindows(matchMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  const bool connected =
      shown && holdsWithin(30s, [&] {
        bool found = false;
        ::EnumChildWindows(search.found, matchConnectedLabel, reinterpret_cast<LPARAM>(&found));
        return found;
      });
  if (shown) ::PostMessageW(search.found, WM_CLOSE, 0, 0);
  const bool ended = ::WaitForSingleObject(program.hProcess, 15000) == WAIT_OBJECT_0;
  DWORD status = 1;
  ::GetExitCodeProcess(program.hProcess, &status);
  if (!ended) ::TerminateProcess(program.hProcess, 1);
  ::CloseHandle(program.hProcess);

  if (!shown) return fail("no main window appeared");
  if (!connected) return fail("the simulated printer did not come online");
  if (!ended) return fail("the program did not end after its window was closed");
  if (status != 0) return fail("the program ended with a failure status");
  std::printf("installed window: demo printer online, closed cleanly\n");
  return 0;
}
