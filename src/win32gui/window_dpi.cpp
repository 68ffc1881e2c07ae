/*
 * Asks a window for its DPI, using 96 when null or zero.
 */
#include "win32gui/window_dpi.h"

namespace z3mq {

UINT windowDpi(HWND window) {
  const UINT dpi = window != nullptr ? ::GetDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace z3mq
