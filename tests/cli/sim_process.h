#pragma once

#include <string>
#include <vector>

#include "cli/client_process.h"

namespace z3mq::testing {

// The built z3mq-printer-sim.
class SimProcess : public ChildProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& arguments)
      : ChildProcess(builtProgram("Z3MQ_TEST_PRINTER_SIM", Z3MQ_PRINTER_SIM_PATH), arguments) {}

  // The first line of standard output, once it is there.
  std::string firstLine() {
    waitForOutput("\n");
    return output().substr(0, output().find('\n'));
  }
};

}  // namespace z3mq::testing
