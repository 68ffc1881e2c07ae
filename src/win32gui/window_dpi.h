#pragma once

// clang-format off
#include <windows.h>
// clang-format on

namespace z3mq {

// The dots per inch of the monitor a window is on, as the window itself is told (per-monitor
// awareness): 96 when the system cannot say.
UINT windowDpi(HWND window);

// Pixels at 96 dpi as pixels at this dpi.
inline int scaledTo(UINT dpi, int pixelsAt96) {
  return ::MulDiv(pixelsAt96, static_cast<int>(dpi), 96);
}

}  // namespace z3mq
