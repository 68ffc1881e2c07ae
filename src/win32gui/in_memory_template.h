#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/dialog_template.h"

namespace z3mq {

// What kind of window a template becomes.
enum class DialogFrame {
  MainWindow,  // pop-up with caption, system menu and minimise box, in the task bar
  ModalBox,    // pop-up with caption and system menu, run modally
  Page,        // child of another control, hidden until shown
};

// The resource a picture control shows, by its image id.
enum class ImageResource { None, Icon, Bitmap };
using ImageResourceOf = std::function<ImageResource(int imageId)>;

// The template as an extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items,
// each DWORD-aligned) for CreateDialogIndirectParamW: the dialog manager then does the layout in
// dialog units of the template's font. Controls with no id of their own get -1. Pictures name
// their resource by ordinal, so the dialog manager loads them from the module. The buffer is
// DWORD-aligned (a vector of DWORDs).
std::vector<std::uint32_t> inMemoryTemplate(const DialogTemplate& layout, DialogFrame frame,
                                            const ImageResourceOf& imageResource);

// Window classes of the controls (the rich-edit one is loaded by the view).
inline constexpr wchar_t kRichEditClass[] = L"RICHEDIT50W";

}  // namespace z3mq
