#include "win32gui/main_window_frame.h"

// clang-format off
#include <commctrl.h>
#include <uxtheme.h>
// clang-format on

#include "app/main_window_controls.h"
#include "app/settings_file_commands.h"
#include "link/link.h"
#include "win32gui/about_box.h"
#include "win32gui/program_resources.h"
#include "win32gui/wide_utf8.h"

namespace z3mq {
namespace {

// The device label's logical font: Times New Roman with a 40-pixel cell, 10 pixels a character,
// bold, at 96 dpi.
constexpr int kLargeLabelCell = 40;
constexpr int kLargeLabelAverageWidth = 10;
constexpr COLORREF kDemoMarkColour = RGB(0xF2, 0xC9, 0x4C);

int scaled(HWND window, int pixelsAt96) {
  HDC screen = ::GetDC(window);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(window, screen);
  return ::MulDiv(pixelsAt96, dpi, 96);
}

}  // namespace

MainWindowFrame::MainWindowFrame(MainWindow& window, Link& link, const Win32Resources& resources,
                                 std::function<void()> onClosed)
    : mainWindow_(window),
      link_(link),
      resources_(resources),
      onClosed_(std::move(onClosed)),
      view_(window.dialog(), resources, DialogFrame::MainWindow,
            [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
              return onMessage(hwnd, message, wParam, lParam);
            }) {
  HWND frame = view_.create(nullptr);
  if (frame == nullptr) return;
  ::SendMessageW(frame, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(applicationIcon(::GetSystemMetrics(SM_CXICON))));
  ::SendMessageW(frame, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(applicationIcon(::GetSystemMetrics(SM_CXSMICON))));
  win32FileDialogs_.setOwner(frame);
  addSystemMenuItems();
  largeLabelFont_ = ::CreateFontW(
      scaled(frame, kLargeLabelCell), scaled(frame, kLargeLabelAverageWidth), 0, 0, FW_BOLD, FALSE,
      FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
      VARIABLE_PITCH | FF_SWISS, L"Times New Roman");
  ::SendMessageW(view_.controlWindow(main_window::kDeviceLabel), WM_SETFONT,
                 reinterpret_cast<WPARAM>(largeLabelFont_), TRUE);

  HWND tabs = view_.controlWindow(main_window::kTabControl);
  RECT tabRect;
  ::GetWindowRect(tabs, &tabRect);
  for (Dialog* page : window.pages().pages()) {
    auto pageView = std::make_unique<Win32DialogView>(*page, resources, DialogFrame::Page);
    if (HWND pageWindow = pageView->create(tabs)) {
      // The tab control's pane colour behind the page's controls.
      ::EnableThemeDialogTexture(pageWindow, ETDT_ENABLETAB);
      ::SetWindowPos(pageWindow, nullptr, 0, scaled(frame, kPageOffset),
                     tabRect.right - tabRect.left, tabRect.bottom - tabRect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pages_.push_back(std::move(pageView));
  }
}

MainWindowFrame::~MainWindowFrame() {
  // The pages are children of the tab control: they go first.
  pages_.clear();
  if (view_.window() != nullptr) ::DestroyWindow(view_.window());
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(largeLabelFont_), static_cast<HGDIOBJ>(demoMarkFont_),
                         static_cast<HGDIOBJ>(demoMarkBrush_)}) {
    if (object != nullptr) ::DeleteObject(object);
  }
}

void MainWindowFrame::addSystemMenuItems() {
  HMENU systemMenu = ::GetSystemMenu(window(), FALSE);
  ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(systemMenu, MF_STRING, kSaveSettingsCommand,
                utf8ToWide(kSaveSettingsMenuText).c_str());
  ::AppendMenuW(systemMenu, MF_STRING, kLoadSettingsCommand,
                utf8ToWide(kLoadSettingsMenuText).c_str());
  const std::wstring about = utf8ToWide(aboutMenuItemText());
  if (about.empty()) return;
  ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(systemMenu, MF_STRING, kAboutCommand, about.c_str());
}

void MainWindowFrame::showDemoMode(const std::string& text) {
  HWND frame = window();
  if (demoMark_ == nullptr) {
    demoMark_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_CENTER | SS_CENTERIMAGE, 0, 0, 0,
                                  0, frame, nullptr, resources_.instance, nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    demoMarkFont_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
    demoMarkBrush_ = ::CreateSolidBrush(kDemoMarkColour);
    ::SendMessageW(demoMark_, WM_SETFONT, reinterpret_cast<WPARAM>(demoMarkFont_), FALSE);
    // The banner lies under the mark: it must not paint over it.
    HWND banner = view_.controlWindow(main_window::kBanner);
    ::SetWindowLongPtrW(banner, GWL_STYLE,
                        ::GetWindowLongPtrW(banner, GWL_STYLE) | WS_CLIPSIBLINGS);
  }
  const std::wstring wide = utf8ToWide(text);
  ::SetWindowTextW(demoMark_, wide.c_str());
  // On the banner's right, where its artwork leaves room, within the window's width.
  HDC dc = ::GetDC(demoMark_);
  ::SelectObject(dc, demoMarkFont_);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  ::ReleaseDC(demoMark_, dc);
  RECT client;
  ::GetClientRect(frame, &client);
  const int margin = scaled(frame, 6);
  const int width = extent.cx + 2 * scaled(frame, 8);
  const int height = extent.cy + 2 * scaled(frame, 3);
  ::SetWindowPos(demoMark_, HWND_TOP, client.right - margin - width, margin, width, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void MainWindowFrame::dispatch(MSG& message) const {
  HWND frame = window();
  if (frame != nullptr && message.message == WM_KEYDOWN &&
      mainWindowConsumesKeyDown(static_cast<int>(message.wParam)) &&
      (message.hwnd == frame || ::IsChild(frame, message.hwnd))) {
    return;
  }
  if (frame != nullptr && ::IsDialogMessageW(frame, &message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

std::optional<INT_PTR> MainWindowFrame::onMessage(HWND frame, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND: {
      // Like the About item, the low four bits do not count.
      const unsigned command = static_cast<unsigned>(wParam) & ~0xFu;
      if (isAboutCommand(command)) {
        runAboutBox(frame, resources_);
      } else if (command == kSaveSettingsCommand) {
        mainWindow_.saveSettingsToFile(*fileDialogs_);
      } else if (command == kLoadSettingsCommand) {
        mainWindow_.loadSettingsFromFile(*fileDialogs_);
      } else {
        return std::nullopt;
      }
      return TRUE;
    }
    case WM_COMMAND:
      // What Enter and Escape would mean to a dialog: nothing here.
      if (lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) return TRUE;
      return std::nullopt;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) != demoMark_ || demoMark_ == nullptr) return std::nullopt;
      ::SetBkColor(reinterpret_cast<HDC>(wParam), kDemoMarkColour);
      ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0x1A, 0x1A, 0x1A));
      return reinterpret_cast<INT_PTR>(demoMarkBrush_);
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(applicationIcon(::GetSystemMetrics(SM_CXICON)));
    case WM_CLOSE:
      // The receive worker must be gone before the window's controls are.
      link_.close();
      ::DestroyWindow(frame);
      return TRUE;
    case WM_DESTROY:
      if (onClosed_) onClosed_();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace z3mq
