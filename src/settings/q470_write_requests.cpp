#include "settings/q470_write_requests.h"

#include <algorithm>

#include "framed/codec/network_capability.h"
#include "framed/codec/print_settings_encode.h"

namespace z3mq {
namespace {

// WriteBlackMark's full layout for the document, its held bytes in place.
FramedRequest blackMarkLayoutOf(const Q470Document& document) {
  std::vector<FramedRequest> layout{blackMarkLayout(document.printing)};
  applyHeldBytes(document, layout);
  // Held bytes of other requests (a code page number) may have joined it.
  return *std::find_if(layout.begin(), layout.end(),
                       [](const FramedRequest& r) { return r.code == FramedCode::WriteBlackMark; });
}

constexpr std::size_t kModePosition = 1;

}  // namespace

std::vector<FramedRequest> q470WriteRequests(const Q470Document& document,
                                             std::string_view capabilityCode,
                                             const Q470Document& printer) {
  std::vector<FramedRequest> requests = printSettingsWriteRequests(document.printing).requests;
  const auto blackMark = std::find_if(requests.begin(), requests.end(), [](const FramedRequest& r) {
    return r.code == FramedCode::WriteBlackMark;
  });
  const bool switchesOff = blackMark != requests.end() && blackMark->payload.size() <= 2;
  if (switchesOff) {
    FramedRequest wanted = blackMarkLayoutOf(document);
    FramedRequest held = blackMarkLayoutOf(printer);
    // Only the distances count: the mode is the document's either way.
    wanted.payload[kModePosition] = held.payload[kModePosition] = blackMark->payload[kModePosition];
    if (wanted != held) *blackMark = std::move(wanted);
  }
  const std::vector<FramedRequest> network = networkWriteRequests(capabilityCode, document.network);
  requests.insert(requests.end(), network.begin(), network.end());
  applyHeldBytes(document, requests);
  return requests;
}

}  // namespace z3mq
