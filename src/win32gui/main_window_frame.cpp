#include "win32gui/main_window_frame.h"

// clang-format off
#include <commctrl.h>
#include <uxtheme.h>
// clang-format on

#include <algorithm>

#include "app/main_window_controls.h"
#include "app/settings_file_commands.h"
#include "link/link.h"
#include "win32gui/about_box.h"
#include "win32gui/program_resources.h"
#include "win32gui/wide_utf8.h"
#include "win32gui/window_dpi.h"

namespace z3mq {
namespace {

// The device label's logical font: Times New Roman with a 40-pixel cell, 10 pixels a character,
// bold, at 96 dpi.
constexpr int kLargeLabelCell = 40;
constexpr int kLargeLabelAverageWidth = 10;
constexpr COLORREF kDemoMarkColour = RGB(0xF2, 0xC9, 0x4C);

// Whether the control the key is for takes it itself, as an open drop-down list takes Enter and
// Escape to confirm or cancel its choice; only where none does would the key close the window.
bool controlWantsKey(const MSG& message) {
  const LRESULT code = ::SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                                      reinterpret_cast<LPARAM>(&message));
  return (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
}

int scaled(HWND window, int pixelsAt96) {
  return scaledTo(windowDpi(window), pixelsAt96);
}

// The right and bottom edges of a dialog's controls, in its client coordinates; hidden ones count,
// since they may be shown.
SIZE controlsExtent(HWND dialog) {
  SIZE extent{0, 0};
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    extent.cx = std::max(extent.cx, rect.right);
    extent.cy = std::max(extent.cy, rect.bottom);
  }
  return extent;
}

void growBy(HWND window, int dx, int dy) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  ::SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
  applyLargeLabelFont(windowDpi(frame));
  applyBannerImage(windowDpi(frame));

  HWND tabs = view_.controlWindow(main_window::kTabControl);
  for (Dialog* page : window.pages().pages()) {
    auto pageView = std::make_unique<Win32DialogView>(*page, resources, DialogFrame::Page);
    // The tab control's pane colour behind the page's controls.
    if (HWND pageWindow = pageView->create(tabs))
      ::EnableThemeDialogTexture(pageWindow, ETDT_ENABLETAB);
    pages_.push_back(std::move(pageView));
  }
  layOutPages(windowDpi(frame));
}

void MainWindowFrame::applyLargeLabelFont(UINT dpi) {
  HFONT previous = largeLabelFont_;
  largeLabelFont_ = ::CreateFontW(
      scaledTo(dpi, kLargeLabelCell), scaledTo(dpi, kLargeLabelAverageWidth), 0, 0, FW_BOLD, FALSE,
      FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
      VARIABLE_PITCH | FF_SWISS, L"Times New Roman");
  ::SendMessageW(view_.controlWindow(main_window::kDeviceLabel), WM_SETFONT,
                 reinterpret_cast<WPARAM>(largeLabelFont_), TRUE);
  if (previous != nullptr) ::DeleteObject(previous);
}

void MainWindowFrame::applyBannerImage(UINT dpi) {
  const HINSTANCE instance = resources_.instance;
  const auto load = [instance](int width, int height) {
    return static_cast<HBITMAP>(::LoadImageW(instance, MAKEINTRESOURCEW(main_window::kBannerBitmap),
                                             IMAGE_BITMAP, width, height, LR_DEFAULTCOLOR));
  };
  HBITMAP artwork = load(0, 0);
  if (artwork == nullptr) return;
  BITMAP drawn{};
  ::GetObjectW(artwork, sizeof drawn, &drawn);
  ::DeleteObject(artwork);
  HBITMAP scaled = load(scaledTo(dpi, drawn.bmWidth), scaledTo(dpi, drawn.bmHeight));
  if (scaled == nullptr) return;
  // The control gives back the image it showed, which is then ours to delete; the one it shows
  // now is deleted when the frame goes.
  const auto previous = reinterpret_cast<HGDIOBJ>(
      ::SendMessageW(view_.controlWindow(main_window::kBanner), STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(scaled)));
  if (previous != nullptr) ::DeleteObject(previous);
  bannerImage_ = scaled;
}

void MainWindowFrame::layOutPages(UINT dpi) {
  HWND tabs = view_.controlWindow(main_window::kTabControl);
  const int offset = scaledTo(dpi, kPageOffset);
  SIZE needed{0, 0};
  for (const auto& page : pages_) {
    if (page->window() == nullptr) continue;
    const SIZE extent = controlsExtent(page->window());
    needed.cx = std::max(needed.cx, extent.cx);
    needed.cy = std::max(needed.cy, extent.cy);
  }
  // The templates are drawn for Windows' faces: where other faces stand behind their names (or
  // the page's font scales otherwise than the window's), a page may need more room than the tab
  // control's pane has. The window grows to hold it; the templates stay as they are.
  RECT pane;
  ::GetClientRect(tabs, &pane);
  ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pane));
  const int dx = std::max<int>(0, needed.cx - pane.right);
  const int dy = std::max<int>(0, offset + needed.cy - pane.bottom);
  if (dx > 0 || dy > 0) {
    growBy(tabs, dx, dy);
    growBy(window(), dx, dy);
  }
  RECT client;
  ::GetClientRect(tabs, &client);
  for (const auto& page : pages_) {
    if (page->window() == nullptr) continue;
    ::SetWindowPos(page->window(), nullptr, 0, offset, client.right, client.bottom - offset,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void MainWindowFrame::onDpiChanged(UINT dpi, const RECT& suggested) {
  ::SetWindowPos(window(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  view_.applyControlFonts(dpi);
  for (const auto& page : pages_) page->applyControlFonts(dpi);
  applyLargeLabelFont(dpi);
  applyBannerImage(dpi);
  layOutPages(dpi);
  if (demoMark_ != nullptr) showDemoMode(demoText_);
}

MainWindowFrame::~MainWindowFrame() {
  // The pages are children of the tab control: they go first.
  pages_.clear();
  if (view_.window() != nullptr) ::DestroyWindow(view_.window());
  for (HGDIOBJ object :
       {static_cast<HGDIOBJ>(largeLabelFont_), static_cast<HGDIOBJ>(demoMarkFont_),
        static_cast<HGDIOBJ>(demoMarkBrush_), static_cast<HGDIOBJ>(bannerImage_)}) {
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
  demoText_ = text;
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
      (message.hwnd == frame || ::IsChild(frame, message.hwnd)) && !controlWantsKey(message)) {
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
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return TRUE;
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
