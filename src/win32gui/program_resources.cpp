/*
 * Describes the program's own resources: its module, which template image ids name an icon or a
 * bitmap, and the rich-text colour table built from the activity log's colours.
 */
#include "win32gui/program_resources.h"

#include "app/activity_log.h"
#include "app/main_window_controls.h"

namespace z3mq {

Win32Resources programResources() {
  Win32Resources resources{.instance = ::GetModuleHandleW(nullptr),
                           .imageResource =
                               [](int imageId) {
                                 switch (imageId) {
                                   case main_window::kApplicationIcon:
                                     return ImageResource::Icon;
                                   case main_window::kBannerBitmap:
                                     return ImageResource::Bitmap;
                                   default:
                                     return ImageResource::None;
                                 }
                               },
                           .richTextColours = {}};
  // Colour index i of a log piece picks entry i, so the table keeps the order of kLogColours.
  for (const LogColour& colour : kLogColours) {
    resources.richTextColours.push_back(RGB(colour.red, colour.green, colour.blue));
  }
  return resources;
}

HICON applicationIcon(int size) {
  // With LR_SHARED the system owns the loaded icon, so callers must not destroy it.
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                         MAKEINTRESOURCEW(main_window::kApplicationIcon),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
}

}  // namespace z3mq
