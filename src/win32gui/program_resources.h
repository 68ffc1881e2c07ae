#pragma once

#include "win32gui/win32_dialog_view.h"

namespace z3mq {

// The program's own resources (windres): the application icon and the banner, by the image ids
// its templates use, and the activity log's colours.
Win32Resources programResources();
// The application icon at the size Windows asks for.
HICON applicationIcon(int size);

}  // namespace z3mq
