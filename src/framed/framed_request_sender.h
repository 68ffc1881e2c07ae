#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framed/codec/frame.h"
#include "framed/codec/framed_code.h"
#include "framed/q470_window.h"
#include "link/link.h"

namespace z3mq {

// Everything the Q470 pages send goes out this way: written whole by one write call (skipped
// while the port is invalid), marked pending when an answer is expected, and, when an open port
// did not take it, named in red in the activity log. Returns whether the printer took it.
inline bool sendToPrinter(Link& link, Q470Window& window, std::span<const std::uint8_t> bytes,
                          bool expectsAnswer, std::string_view name) {
  const bool sent = expectsAnswer ? sendExpectingAnswer(link, bytes) : link.write(bytes);
  constexpr int kLogRed = 0;
  if (!sent && link.portValid())
    window.appendLog(kLogRed, "Write failed: " + std::string(name) + "\n");
  return sent;
}

// A framed request, framed for the session's link kind.
inline bool sendFramedRequest(Link& link, Q470Window& window, const FramedRequest& request) {
  return sendToPrinter(link, window, buildFrame(link.session().linkKind, request), true,
                       framedCodeName(request.code));
}

}  // namespace z3mq
