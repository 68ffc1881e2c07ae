/*
 * Turns a probe's result into the "probe" finding: Ok with the answer time in ms, or a Problem
 * whose fix retries by hand with a longer timeout.
 */
#include "link/connection_doctor.h"

namespace z3mq {

Finding probeFinding(const ProbeResult& result, const std::string& node) {
  if (result.answered) {
    return {"probe", FindingStatus::Ok,
            "the printer answers its identity request in " +
                std::to_string(result.elapsed.count()) + " ms",
            result.detail, ""};
  }
  return {"probe", FindingStatus::Problem, node + ": " + result.detail, "",
          "z3mq --timeout 10000 --device " + node +
              " info  # after switching the printer off "
              "and on"};
}

}  // namespace z3mq
