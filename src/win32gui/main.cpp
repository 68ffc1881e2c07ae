// z3mq-setting-tool.exe: the desktop program on Windows. One window; it finds an attached printer
// by itself, or serves a simulated one in-process when asked (--simulate, --simulate-if-absent).
// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
// clang-format on

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/program_options.h"
#include "app/window_recording.h"
#include "codec/code_page.h"
#include "files/program_arguments.h"
#include "link/win32/device_notifications.h"
#include "link/win32/usb_discovery.h"
#include "link/win32/win32_link.h"
#include "sim/demo_printer.h"
#include "ui/steady_clock.h"
#include "win32gui/main_window_frame.h"
#include "win32gui/program_resources.h"
#include "win32gui/wide_utf8.h"
#include "win32gui/win32_message_boxes.h"
#include "win32gui/win32_timers.h"
#include "win32gui/win32_ui_thread.h"

namespace {

constexpr wchar_t kProgramName[] = L"z3mq-setting-tool";

// A window program has no console of its own: its diagnostics go to the one it was started from,
// if any, and to the debugger.
void printDiagnostic(std::string_view text) {
  const std::string line = "z3mq-setting-tool: " + std::string(text) + "\n";
  ::OutputDebugStringW(z3mq::utf8ToWide(line).c_str());
  if (::AttachConsole(ATTACH_PARENT_PROCESS) || ::GetConsoleWindow() != nullptr) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                &written, nullptr);
  }
}

// A known printer is attached and free to be opened.
bool printerPresent() {
  z3mq::SetupApiInterfaceSet interfaces;
  z3mq::PrinterSession session;
  return z3mq::findUsbPrinter(interfaces, session).valid();
}

std::unique_ptr<z3mq::Link> chooseLink(const z3mq::ProgramOptions& options) {
  using namespace z3mq;
  if (options.simulate != nullptr && !(options.onlyIfAbsent && printerPresent())) {
    printDiagnostic(demoModeText(*options.simulate));
    return attachLoopbackPrinter(*options.simulate, printDiagnostic);
  }
  return std::make_unique<Win32Link>(printDiagnostic);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  using namespace z3mq;
  const auto parsed = parseProgramOptions(utf8Arguments(0, nullptr));
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    printDiagnostic(*error);
    return 2;
  }
  const ProgramOptions& options = std::get<ProgramOptions>(parsed);
  if (const auto error = useChosenCodePage(options.codePage)) {
    printDiagnostic(*error);
    return 2;
  }
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), 0xFF};
  ::InitCommonControlsEx(&classes);

  const std::unique_ptr<Link> link = chooseLink(options);
  std::unique_ptr<WindowRecording> recording;
  try {
    recording = WindowRecording::start(options, *link);
  } catch (const PrivateFileError& error) {
    printDiagnostic(std::string("cannot record: ") + error.what());
    return 2;
  }
  const bool simulated = dynamic_cast<LoopbackLink*>(link.get()) != nullptr;
  Win32UiThread uiThread;
  Win32Timers timers;
  SteadyClock clock;
  Win32MessageBoxes messageBoxes(kProgramName);
  App app({*link, uiThread, timers, clock, messageBoxes});

  const Win32Resources resources = programResources();
  MainWindowFrame window(app.mainWindow(), *link, resources, [] { ::PostQuitMessage(0); });
  if (window.window() == nullptr) {
    printDiagnostic("the window could not be made");
    return 1;
  }
  messageBoxes.setOwner(window.window());
  uiThread.setRepaintTarget(window.window());
  if (simulated) window.showDemoMode(demoModeText(*options.simulate));
  ::ShowWindow(window.window(), show);

  DeviceNotificationWindow devices;
  const HANDLE arrived = devices.arrived();
  for (;;) {
    const DWORD woken = ::MsgWaitForMultipleObjectsEx(arrived != nullptr ? 1 : 0, &arrived,
                                                      INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (arrived != nullptr && woken == WAIT_OBJECT_0) {
      for (const DeviceEvent& event : devices.drain()) {
        // Not inside a handler that waits in a message box: closing the link there would wait
        // for the worker that waits for that handler.
        uiThread.whenNoTaskRuns([&app, event] { app.mainWindow().onDeviceChange(event); });
      }
    }
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message != WM_QUIT) {
        window.dispatch(message);
        continue;
      }
      const int status = static_cast<int>(message.wParam);
      if (recording && !recording->finish(std::string("z3mq-setting-tool ") + Z3MQ_VERSION,
                                          app.mainWindow().readRecord(), printDiagnostic)) {
        return status == 0 ? 1 : status;
      }
      return status;
    }
  }
}
