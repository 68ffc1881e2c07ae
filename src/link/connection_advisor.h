#pragma once

#include <optional>

#include "link/connection_findings.h"

namespace z3mq {

// Explains, after the fact, why an attached printer could not be opened. The platform
// implements it with the connection doctor's checks; the window logs what it says.
class ConnectionAdvisor {
 public:
  virtual ~ConnectionAdvisor() = default;

  // The most serious finding about an attached printer, or nullopt when none is attached or
  // nothing is wrong that the checks can see.
  virtual std::optional<Finding> adviceForUnopenedPrinter() = 0;
};

}  // namespace z3mq
