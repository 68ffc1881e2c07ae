#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "link/connection_findings.h"

namespace z3mq {

// How opening a printer and asking who it is went.
struct ProbeResult {
  bool answered = false;
  std::string detail;  // what it answered, or why it could not be opened or did not answer
  std::chrono::milliseconds elapsed{0};
};
using Prober = std::function<ProbeResult(const std::string& node, const PrinterModel& model)>;

// The platform's doctor on the running system: each of the known printers, its drivers and its
// port or node, what keeps it from being opened, and last (when `probe` is given) opening it and
// asking its identity.
ConnectionReport diagnoseSystemConnections(const Prober& probe);

// The probe's finding, the same on every platform: the answer time, or how to try again by hand.
Finding probeFinding(const ProbeResult& result, const std::string& node);

}  // namespace z3mq
