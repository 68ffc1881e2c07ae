#pragma once

#include <string_view>
#include <vector>

#include "framed/codec/frame.h"
#include "settings/q470_document.h"

namespace z3mq {

// The requests of the client's write, in the window's order: the window's requests for the
// document's values, with the bytes the document holds in place of values put back. The window's
// WriteBlackMark switches Black Mark off with "01 00" alone; when the document's distances are
// not those `printer` holds, the full layout goes instead, with the mode byte 00, so that a
// backup taken with Black Mark off puts its distances back too.
std::vector<FramedRequest> q470WriteRequests(const Q470Document& document,
                                             std::string_view capabilityCode,
                                             const Q470Document& printer);

}  // namespace z3mq
