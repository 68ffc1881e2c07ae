#pragma once

#include "win32gui/win32_dialog_view.h"

namespace z3mq {

// The About box, modal to owner; Enter, Escape and its close box close it.
void runAboutBox(HWND owner, const Win32Resources& resources);

}  // namespace z3mq
