#include "record/link_header.h"

#include <cstdio>

#include "record/field_recording.h"

namespace z3mq {
namespace {

std::string familyText(PrinterFamily family) {
  switch (family) {
    case PrinterFamily::Q470:
      return "q470";
    case PrinterFamily::Z3M:
      return "z3m";
    case PrinterFamily::None:
      break;
  }
  return {};
}

}  // namespace

RecordingHeader linkHeader(const Link& link, std::string program) {
  const PrinterSession& session = link.session();
  RecordingHeader header;
  header.program = std::move(program);
  header.platform = platformName();
  header.link = session.linkKind == LinkKind::ActualUsb ? "usb" : "cdc";
  header.family = familyText(session.family);
  header.device = session.devicePath;
  if (const PrinterModel* model = session.deviceModel) {
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04X:%04X", model->vendorId, model->productId);
    header.usbId = ids;
  }
  return header;
}

}  // namespace z3mq
