#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/main_window_controls.h"
#include "app/program_options.h"
#include "app/page_host.h"
#include "sim/loopback_link.h"
#include "sim/sim_options.h"
#include "sim/simulated_printer.h"
#include "ui/headless/recording_message_boxes.h"
#include "ui/steady_clock.h"
#include "win32gui/main_window_frame.h"
#include "win32gui/message_pump.h"
#include "win32gui/program_resources.h"
#include "win32gui/win32_timers.h"
#include "win32gui/win32_ui_thread.h"

namespace z3mq {

// The program as wWinMain puts it together in demo mode, with the test's thread as the UI
// thread: the simulated printer behind the loopback link, the real Win32 timers and hand-off,
// the window and its pages as real dialogs. Message boxes are recorded and dismissed at once.
// Input arrives as the controls would send it.
struct DemoWindow {
  explicit DemoWindow(const PrinterModel& model, const SimOptions& options = {})
      : link(model, options) {
    app.emplace(ShellServices{link, uiThread, timers, clock, messageBoxes});
    frame.emplace(app->mainWindow(), link, resources, [this] { closed = true; });
    uiThread.setRepaintTarget(frame->window());
    frame->showDemoMode(demoModeText(model));
    ::ShowWindow(frame->window(), SW_SHOW);
  }

  Dialog& dialog() { return app->mainWindow().dialog(); }
  Dialog& page(Page which) { return app->mainWindow().pages().page(which); }
  Win32DialogView& pageView(Page which) {
    return *frame->pageViews()[static_cast<std::size_t>(which)];
  }
  HWND control(int id) { return frame->view().controlWindow(id); }
  HWND control(Page which, int id) { return pageView(which).controlWindow(id); }

  // Serves the thread's messages through the window's own dispatch until done() holds.
  bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = kPumpBound) {
    return pumpUntil(done, bound);
  }
  bool connected() { return dialog().text(main_window::kSearchButton) == "Set Offline"; }

  void click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }
  void choose(HWND list, int index) {
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
  }
  void type(HWND edit, const wchar_t* text) {
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  void chooseTab(int index) {
    HWND tabs = control(main_window::kTabControl);
    ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tabs, static_cast<UINT_PTR>(main_window::kTabControl),
                 static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(frame->window(), WM_NOTIFY, main_window::kTabControl,
                   reinterpret_cast<LPARAM>(&header));
  }

  // The requests the printer has taken, by name, from the index-th on.
  std::vector<std::string> requests(std::size_t from = 0) {
    std::vector<std::string> names;
    link.inspect([&](const SimulatedPrinter& printer) {
      for (const SimEvent& event : printer.events()) {
        if (event.kind == SimEventKind::Request) names.push_back(event.text);
      }
    });
    return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
  }
  // Serves until the printer has taken the request with this name after the from-th.
  bool served(const std::string& name, std::size_t from) {
    return serveUntil([&] {
      const std::vector<std::string> taken = requests(from);
      return std::find(taken.begin(), taken.end(), name) != taken.end();
    });
  }
  const Win32Resources resources = programResources();
  Win32UiThread uiThread;
  Win32Timers timers;
  SteadyClock clock;
  RecordingMessageBoxes messageBoxes;
  LoopbackLink link;
  bool closed = false;
  std::optional<App> app;
  std::optional<MainWindowFrame> frame;  // last: destroyed first
};

}  // namespace z3mq
