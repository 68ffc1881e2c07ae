#include "win32gui/in_memory_template.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
// clang-format on

#include <cstring>
#include <string>

#include "win32gui/wide_utf8.h"

namespace z3mq {
namespace {

// Predefined window classes by their atom, as resource compilers write them.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kComboBoxAtom = 0x0085;

class TemplateWriter {
 public:
  void word(WORD value) { raw(&value, sizeof value); }
  void dword(DWORD value) { raw(&value, sizeof value); }
  void coordinate(int value) { word(static_cast<WORD>(static_cast<short>(value))); }
  void text(const std::wstring& value) { raw(value.c_str(), (value.size() + 1) * sizeof(wchar_t)); }
  void ordinal(WORD value) {
    word(0xFFFF);
    word(value);
  }
  void alignToDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }

  std::vector<std::uint32_t> finish() {
    alignToDword();
    std::vector<std::uint32_t> dwords(bytes_.size() / 4);
    std::memcpy(dwords.data(), bytes_.data(), bytes_.size());
    return dwords;
  }

 private:
  void raw(const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }

  std::vector<std::uint8_t> bytes_;
};

DWORD dialogStyle(const DialogTemplate& layout, DialogFrame frame) {
  // "MS Shell Dlg" stands for the system's shell font; other faces are taken as named.
  DWORD style = layout.font.face == "MS Shell Dlg" ? DS_SHELLFONT : DS_SETFONT;
  switch (frame) {
    case DialogFrame::MainWindow:
      return style | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
    case DialogFrame::ModalBox:
      return style | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case DialogFrame::Page:
      return style | WS_CHILD | DS_CONTROL;
  }
  return style;
}

DWORD textAlignment(const ControlStyle& style, DWORD centred, DWORD right, DWORD left) {
  if (style.centred) return centred;
  if (style.rightAligned) return right;
  return left;
}

struct ItemClass {
  WORD atom = 0;        // a predefined class, or 0 ...
  const wchar_t* name;  // ... for a class by name
  DWORD style = 0;
  DWORD extendedStyle = 0;
};

ItemClass itemClass(const ControlTemplate& control, ImageResource image) {
  const ControlStyle& s = control.style;
  switch (control.kind) {
    case ControlKind::Label:
      return {kStaticAtom, nullptr, textAlignment(s, SS_CENTER, SS_RIGHT, SS_LEFT)};
    case ControlKind::GroupBox:
      return {kButtonAtom, nullptr, BS_GROUPBOX};
    case ControlKind::Picture:
      return {kStaticAtom, nullptr,
              static_cast<DWORD>(image == ImageResource::Icon ? SS_ICON : SS_BITMAP)};
    case ControlKind::PushButton:
      return {kButtonAtom, nullptr, BS_PUSHBUTTON | WS_TABSTOP};
    case ControlKind::CheckBox:
      return {kButtonAtom, nullptr, BS_AUTOCHECKBOX | WS_TABSTOP};
    case ControlKind::DropDownList:
      // Sorted lists arrive sorted from the model; the control keeps its items in that order so
      // that an index means the same item on both sides.
      return {kComboBoxAtom, nullptr,
              static_cast<DWORD>((s.editableDropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST) |
                                 WS_VSCROLL | WS_TABSTOP)};
    case ControlKind::Edit:
      return {kEditAtom, nullptr,
              textAlignment(s, ES_CENTER, ES_RIGHT, ES_LEFT) | ES_AUTOHSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::Ipv4Address:
      return {0, WC_IPADDRESSW, WS_TABSTOP};
    case ControlKind::TabControl:
      // Its pages are its children: keyboard navigation goes on into them.
      return {0, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    case ControlKind::RichText:
      return {0, kRichEditClass,
              static_cast<DWORD>(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL),
              WS_EX_CLIENTEDGE};
  }
  return {kStaticAtom, nullptr};
}

void writeItem(TemplateWriter& out, const ControlTemplate& control,
               const ImageResourceOf& imageResource) {
  const ImageResource image = control.kind == ControlKind::Picture && imageResource
                                  ? imageResource(control.imageId)
                                  : ImageResource::None;
  const ItemClass item = itemClass(control, image);
  DWORD style = WS_CHILD | item.style;
  if (!control.style.hidden) style |= WS_VISIBLE;
  if (control.style.disabled) style |= WS_DISABLED;
  out.alignToDword();
  out.dword(0);  // help id
  out.dword(item.extendedStyle);
  out.dword(style);
  out.coordinate(control.rect.x);
  out.coordinate(control.rect.y);
  out.coordinate(control.rect.w);
  out.coordinate(control.rect.h);
  out.dword(control.id > 0 ? static_cast<DWORD>(control.id) : static_cast<DWORD>(-1));
  if (item.atom != 0) {
    out.ordinal(item.atom);
  } else {
    out.text(item.name);
  }
  if (image != ImageResource::None) {
    out.ordinal(static_cast<WORD>(control.imageId));
  } else {
    out.text(utf8ToWide(control.text));
  }
  out.word(0);  // no creation data
}

}  // namespace

std::vector<std::uint32_t> inMemoryTemplate(const DialogTemplate& layout, DialogFrame frame,
                                            const ImageResourceOf& imageResource) {
  TemplateWriter out;
  out.word(1);       // version
  out.word(0xFFFF);  // extended template
  out.dword(0);      // help id
  out.dword(frame == DialogFrame::MainWindow ? WS_EX_APPWINDOW : 0);
  out.dword(dialogStyle(layout, frame));
  out.word(static_cast<WORD>(layout.controls.size()));
  out.coordinate(0);
  out.coordinate(0);
  out.coordinate(layout.widthDlu);
  out.coordinate(layout.heightDlu);
  out.word(0);  // no menu
  out.word(0);  // the standard dialog class
  out.text(utf8ToWide(layout.caption));
  out.word(static_cast<WORD>(layout.font.pointSize));
  out.word(layout.font.bold ? FW_BOLD : FW_NORMAL);
  // Not italic (low byte); the default character set, so that texts of any script find a font.
  out.word(DEFAULT_CHARSET << 8);
  out.text(utf8ToWide(layout.font.face));
  for (const ControlTemplate& control : layout.controls) writeItem(out, control, imageResource);
  return out.finish();
}

}  // namespace z3mq
