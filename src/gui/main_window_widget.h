#pragma once

#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "gui/dialog_view.h"
#include "gui/qt_file_dialogs.h"

namespace z3mq {

class Link;

// The top-level window of the program: the main window's dialog with its pages in the tab
// control, the window's caption and icon, the device label's large font and the About item of its
// context menu, beside the items that save the pages' settings to a file and load them from one.
// Enter and Escape go nowhere, so they never close the window or hide a page.
// Closing the window closes the link first.
class MainWindowWidget : public QWidget {
 public:
  // Pages sit this far below the tab control's top edge, under the tab strip.
  static constexpr QPoint kPageOffset{0, 25};

  MainWindowWidget(MainWindow& window, Link& link, const ViewResources& resources);
  ~MainWindowWidget() override;

  DialogView& view() { return *view_; }
  // The views of the pages, in the order the main window created them.
  const std::vector<std::unique_ptr<DialogView>>& pageViews() const { return pages_; }

  // The items of the context menu.
  void runAbout();
  void saveSettings() { window_.saveSettingsToFile(*fileDialogs_); }
  void loadSettings() { window_.loadSettingsFromFile(*fileDialogs_); }
  // Files chosen by other means than QFileDialog from now on (tests); it must outlive the
  // window.
  void useFileDialogs(FileDialogService& files) { fileDialogs_ = &files; }

  // Marks the banner with this text, so that nobody takes a simulated printer for a real one.
  void showDemoMode(const QString& text);
  // The mark, or null when the window shows a real printer.
  QLabel* demoModeMark() const { return demoMark_; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainWindow& window_;
  Link& link_;
  const ViewResources resources_;
  QtFileDialogs qtFileDialogs_{this};
  FileDialogService* fileDialogs_ = &qtFileDialogs_;
  std::unique_ptr<DialogView> view_;
  std::vector<std::unique_ptr<DialogView>> pages_;
  QLabel* demoMark_ = nullptr;
};

}  // namespace z3mq
