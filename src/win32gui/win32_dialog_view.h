#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ui/dialog.h"
#include "ui/dialog_observer.h"
#include "win32gui/in_memory_template.h"

namespace z3mq {

// What a dialog's template refers to but does not hold.
struct Win32Resources {
  HINSTANCE instance = nullptr;  // the module whose resources the pictures name
  ImageResourceOf imageResource;
  // Text colour of a rich-text piece by its colour index; black beyond the table.
  std::vector<COLORREF> richTextColours;
};

// A message the dialog's owner answers before the view: a result when it has handled it.
using DialogMessageHook = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;

// One dialog of the model as a real Win32 dialog, made by the dialog manager from the template,
// with no knowledge of what the dialog is. The controls follow every change of the model;
// notifications of the user's input (WM_COMMAND, WM_NOTIFY) reach the model only through its
// user... entry points. What the view itself writes into a control is never taken for input,
// even where the control notifies it (an edit field's EN_CHANGE).
class Win32DialogView : private DialogObserver {
 public:
  Win32DialogView(Dialog& dialog, const Win32Resources& resources, DialogFrame frame,
                  DialogMessageHook hook = {});
  ~Win32DialogView() override;
  Win32DialogView(const Win32DialogView&) = delete;
  Win32DialogView& operator=(const Win32DialogView&) = delete;

  // A modeless window, child of parent for a page. Null when the dialog manager refused.
  HWND create(HWND parent);
  // Runs the dialog modally, owned by owner, until the hook ends it (EndDialog).
  INT_PTR runModal(HWND owner);

  Dialog& dialog() const { return dialog_; }
  HWND window() const { return window_; }
  // The control with this id (positive ids only), or null.
  HWND controlWindow(int id) const;

  // Gives the controls that name a font of their own that font at this dpi (the dialog manager
  // scales only the dialog's font): at creation, and when the window moves to another monitor.
  void applyControlFonts(UINT dpi);

 private:
  static INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  void initialise(HWND window);
  void onCommand(int id, WORD code);
  void onNotify(const NMHDR& header);

  void controlChanged(const Dialog& dialog, int controlId, ControlChange change) override;
  void dialogVisibilityChanged(const Dialog& dialog) override;

  void syncAll(int id);
  void sync(int id, ControlChange change);
  void syncListItems(int id);
  void syncTabItems(int id);
  void appendRichText(int id, const ColouredText& piece);

  Dialog& dialog_;
  const Win32Resources& resources_;
  const DialogFrame frame_;
  const DialogMessageHook hook_;
  const std::vector<std::uint32_t> template_;
  HWND window_ = nullptr;
  std::vector<HFONT> fonts_;  // the controls' own fonts, released with the view
  int applying_ = 0;          // > 0 while the view writes into controls
};

// The common controls' classes and the rich-edit control's (a library of its own, loaded once and
// kept for the process). Every view does it before making its dialog; false when one is missing.
bool registerControlClasses();

}  // namespace z3mq
