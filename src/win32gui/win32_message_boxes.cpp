/*
 * Shows UTF-8 text in a message box, task-modal while no owner window is set.
 */
#include "win32gui/win32_message_boxes.h"

#include "win32gui/wide_utf8.h"

namespace z3mq {

void Win32MessageBoxes::show(const std::string& text) {
  ::MessageBoxW(owner_, utf8ToWide(text).c_str(), caption_.c_str(),
                MB_OK | MB_ICONEXCLAMATION | (owner_ == nullptr ? MB_TASKMODAL : 0));
}

}  // namespace z3mq
