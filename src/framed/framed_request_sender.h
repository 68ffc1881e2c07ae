#pragma once

#include <string>

#include "framed/codec/frame.h"
#include "framed/codec/framed_code.h"
#include "framed/q470_window.h"
#include "link/link.h"

namespace z3mq {

// Every framed request goes out this way: framed for the session's link kind, written whole by
// one write call (skipped while the port is invalid), and responsePending set. Returns whether
// the printer took it.
inline bool sendFramedRequest(Link& link, const FramedRequest& request) {
  return sendExpectingAnswer(link, buildFrame(link.session().linkKind, request));
}

// The same, and a request that an open port did not take is named in red in the activity log.
inline bool sendFramedRequest(Link& link, Q470Window& window, const FramedRequest& request) {
  if (sendFramedRequest(link, request)) return true;
  constexpr int kLogRed = 0;
  if (link.portValid()) {
    window.appendLog(kLogRed, "Write failed: " + std::string(framedCodeName(request.code)) + "\n");
  }
  return false;
}

}  // namespace z3mq
