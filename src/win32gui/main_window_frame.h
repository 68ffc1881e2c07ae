#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "win32gui/win32_dialog_view.h"
#include "win32gui/win32_file_dialogs.h"

namespace z3mq {

class Link;

// The top-level window of the program: the main window's dialog with its pages as child dialogs
// of the tab control, the icon, the device label's large font and the About item of the system
// menu, with the items that save the settings to a file and load them from one. Enter and
// Escape close nothing; an open drop-down list still takes them. Closing the window closes the link
// first; onClosed runs once the window is gone.
class MainWindowFrame {
 public:
  // Pages sit this far below the tab control's top edge, under the tab strip (pixels at 96 dpi).
  static constexpr int kPageOffset = 25;

  MainWindowFrame(MainWindow& window, Link& link, const Win32Resources& resources,
                  std::function<void()> onClosed = {});
  ~MainWindowFrame();
  MainWindowFrame(const MainWindowFrame&) = delete;
  MainWindowFrame& operator=(const MainWindowFrame&) = delete;

  HWND window() const { return view_.window(); }
  Win32DialogView& view() { return view_; }
  // The views of the pages, in the order the main window created them.
  const std::vector<std::unique_ptr<Win32DialogView>>& pageViews() const { return pages_; }

  // The system menu's settings-file items; dialogs chosen by other means than the common ones
  // from now on (tests), which must outlive the frame.
  static constexpr unsigned kSaveSettingsCommand = 0x20;
  static constexpr unsigned kLoadSettingsCommand = 0x30;
  void useFileDialogs(FileDialogService& files) { fileDialogs_ = &files; }

  // Marks the banner with this text, so that nobody takes a simulated printer for a real one.
  void showDemoMode(const std::string& text);
  HWND demoModeMark() const { return demoMark_; }

  // Serves one message of the thread's queue: Enter and Escape for this window or any control in
  // it go nowhere unless the control takes them itself (an open drop-down list); the rest get the
  // dialog keyboard handling (tab order, mnemonics).
  void dispatch(MSG& message) const;

 private:
  std::optional<INT_PTR> onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void addSystemMenuItems();
  void applyLargeLabelFont(UINT dpi);
  // The banner's artwork is drawn for 96 dpi: at other densities it shows a copy stretched to
  // scale, so the window keeps its proportions.
  void applyBannerImage(UINT dpi);
  // Places the pages under the tab strip, growing the tab control and the window where a page
  // would not fit the pane.
  void layOutPages(UINT dpi);
  // The window moved to a monitor of another dpi: the size Windows suggests, fonts and pages at
  // the new dpi (the dialog manager scales the dialogs' own fonts and controls).
  void onDpiChanged(UINT dpi, const RECT& suggested);

  MainWindow& mainWindow_;
  Link& link_;
  const Win32Resources& resources_;
  std::function<void()> onClosed_;
  Win32DialogView view_;
  std::vector<std::unique_ptr<Win32DialogView>> pages_;
  HFONT largeLabelFont_ = nullptr;
  HFONT demoMarkFont_ = nullptr;
  HBRUSH demoMarkBrush_ = nullptr;
  HBITMAP bannerImage_ = nullptr;
  HWND demoMark_ = nullptr;
  std::string demoText_;
  Win32FileDialogs win32FileDialogs_;
  FileDialogService* fileDialogs_ = &win32FileDialogs_;
};

}  // namespace z3mq
