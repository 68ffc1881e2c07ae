#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include "ui/file_dialog_service.h"

namespace z3mq {

// The common Save As and Open dialogs (GetSaveFileNameW, GetOpenFileNameW), modal to the owner.
class Win32FileDialogs : public FileDialogService {
 public:
  void setOwner(HWND owner) { owner_ = owner; }

  std::string askSavePath(const std::string& suggestedName, const FileTypeFilter& filter) override;
  std::string askOpenPath(const FileTypeFilter& filter) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace z3mq
