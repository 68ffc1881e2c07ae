#pragma once

#include <string>
#include <string_view>

#include "legacy/codec/requests.h"
#include "legacy/z3m_shell.h"
#include "link/link.h"

namespace z3mq {

// Every request of the family goes out this way: one write of the whole request, marked pending
// when it expects an answer, and, when an open port did not take it, named in red in the
// activity log. Returns whether the printer took it.
inline bool sendRequest(const Z3MShell& shell, const LegacyRequest& request,
                        std::string_view name) {
  const bool sent = request.expectsAnswer ? sendExpectingAnswer(shell.link, request.bytes)
                                          : shell.link.write(request.bytes);
  if (!sent && shell.link.portValid()) {
    shell.log(kZ3MFailureColour, "Write failed: " + std::string(name) + "\n");
  }
  return sent;
}

}  // namespace z3mq
