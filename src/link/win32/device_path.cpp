/*
 * Matches device paths and names against the known printers by looking for each model's
 * lower-cased device id as a substring. Serial-emulation models are tried before USB-printer ones,
 * so a path that names one of each resolves to the serial-emulation one. The file also turns COM
 * port names into the form CreateFileW accepts and derives a family and link-kind hint from a
 * device name.
 */
#include "link/win32/device_path.h"

#include <cctype>

#include "link/device_link.h"
#include "link/win32/wide_text.h"

namespace z3mq {
namespace {

std::wstring lowerDeviceId(const PrinterModel& model) {
  std::wstring id;
  // Only the id is lowered; the match below is case-sensitive, so the path must already be lower
  // case to match.
  for (const char c : model.deviceId) {
    id += static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(c)));
  }
  return id;
}

const PrinterModel* printerOfKindNamedIn(std::wstring_view path, LinkKind linkKind) {
  for (const PrinterModel& model : kKnownPrinters) {
    if (model.linkKind == linkKind && path.find(lowerDeviceId(model)) != std::wstring_view::npos) {
      return &model;
    }
  }
  return nullptr;
}

bool isComPort(const std::string& name) {
  // "COM" plus one to three digits: "com5" and "COM123" pass, while "COM" and "COM1234" do not.
  if (name.size() < 4 || name.size() > 6) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return false;
  }
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

const PrinterModel* printerNamedIn(std::wstring_view path) {
  const PrinterModel* model = printerOfKindNamedIn(path, LinkKind::SerialEmulate);
  return model != nullptr ? model : printerOfKindNamedIn(path, LinkKind::ActualUsb);
}

PathClass classifyInterfacePath(std::wstring_view path) {
  if (const PrinterModel* model = printerNamedIn(path)) {
    return {model->family, model->linkKind, model};
  }
  // A path naming no known printer is classed as a Q470 printer-class device, with no model.
  return {PrinterFamily::Q470, LinkKind::ActualUsb, nullptr};
}

std::string win32DeviceName(const std::string& name) {
  return isComPort(name) ? "\\\\.\\" + name : name;
}

std::string_view linkKindRuleText() {
  return "from the ids in a device interface path, cdc for COM ports";
}

DeviceNameHint hintFromDeviceName(const std::string& path) {
  const std::wstring wide = ansiToWide(path);
  if (const PrinterModel* model = printerNamedIn(wide)) return {model->family, model->linkKind};
  // A name that matches no known printer gives no family and the serial-emulation link kind.
  return {PrinterFamily::None, LinkKind::SerialEmulate};
}

}  // namespace z3mq
