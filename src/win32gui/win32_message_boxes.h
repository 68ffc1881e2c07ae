#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <string>

#include "ui/message_box_service.h"

namespace z3mq {

// MessageBoxW with the exclamation icon and an OK button, modal to its owner window.
class Win32MessageBoxes : public MessageBoxService {
 public:
  explicit Win32MessageBoxes(std::wstring caption) : caption_(std::move(caption)) {}

  // Until the owner exists the box is modal to the whole thread.
  void setOwner(HWND owner) { owner_ = owner; }
  void show(const std::string& text) override;

 private:
  std::wstring caption_;
  HWND owner_ = nullptr;
};

}  // namespace z3mq
