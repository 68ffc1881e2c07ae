/*
 * Builds a recording header from the link's session.
 */
#include "record/link_header.h"

#include <cstdio>

#include "record/field_recording.h"
#include "settings/settings_file.h"

namespace z3mq {

RecordingHeader linkHeader(const Link& link, std::string program) {
  const PrinterSession& session = link.session();
  RecordingHeader header;
  header.program = std::move(program);
  header.platform = platformName();
  // Any link kind other than ActualUsb is written as "cdc".
  header.link = session.linkKind == LinkKind::ActualUsb ? "usb" : "cdc";
  header.family = familyKey(session.family);
  header.device = session.devicePath;
  if (const PrinterModel* model = session.deviceModel) {
    char ids[16];
    // Each id is written as four uppercase hex digits, so vendor 0x1A2B and product 0xC give
    // "1A2B:000C". When there is no model, usbId stays unset.
    std::snprintf(ids, sizeof ids, "%04X:%04X", model->vendorId, model->productId);
    header.usbId = ids;
  }
  return header;
}

}  // namespace z3mq
