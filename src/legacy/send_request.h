#pragma once

#include "legacy/codec/requests.h"
#include "link/link.h"

namespace z3mq {

// One write of the whole request; a request that expects an answer marks it pending. Returns
// whether the printer took it.
inline bool sendRequest(Link& link, const LegacyRequest& request) {
  return request.expectsAnswer ? sendExpectingAnswer(link, request.bytes)
                               : link.write(request.bytes);
}

}  // namespace z3mq
