#pragma once

// Another Windows program that a test starts and looks at from outside: its state can only be
// looked at, not waited on, so the test looks again until what it waits for holds or a bound
// has passed.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

namespace z3mq {

template <class Condition>
bool holdsWithin(std::chrono::milliseconds bound, Condition condition) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ::Sleep(20);
  }
  return true;
}

// The text of a window of any process, asked of the window itself (WM_GETTEXT): a rich-text
// control keeps its text nowhere else. Empty when the window does not answer within a second.
inline std::wstring textOfWindow(HWND window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 1000, &copied)) {
    return {};
  }
  text.resize(copied);
  return text;
}

class StartedProgram {
 public:
  explicit StartedProgram(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &program_)) {
      ::CloseHandle(program_.hThread);
    }
  }
  // One that has not ended by now is ended, so that no test leaves it behind.
  ~StartedProgram() {
    if (program_.hProcess == nullptr) return;
    if (::WaitForSingleObject(program_.hProcess, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(program_.hProcess, 1);
    }
    ::CloseHandle(program_.hProcess);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool started() const { return program_.hProcess != nullptr; }
  DWORD id() const { return program_.dwProcessId; }

  // Its top-level window with this caption, once it is there; null when it was not within the
  // bound or the program ended first.
  HWND waitForWindow(const wchar_t* caption, std::chrono::milliseconds bound) const {
    WindowSearch search{program_.dwProcessId, caption};
    holdsWithin(bound, [&] {
      ::EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
      return search.found != nullptr || waitForEnd(std::chrono::milliseconds(0));
    });
    return search.found;
  }

  // Its exit status once it has ended; nothing when it had not within the bound.
  std::optional<DWORD> waitForEnd(std::chrono::milliseconds bound) const {
    if (::WaitForSingleObject(program_.hProcess, static_cast<DWORD>(bound.count())) !=
        WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD status = 1;
    ::GetExitCodeProcess(program_.hProcess, &status);
    return status;
  }

 private:
  struct WindowSearch {
    DWORD process;
    const wchar_t* caption;
    HWND found = nullptr;
  };

  static BOOL CALLBACK matchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != search->process || textOfWindow(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
  }

  PROCESS_INFORMATION program_{};
};

}  // namespace z3mq
