#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace z3mq::testing {

struct ClientResult {
  int status = -1;  // exit status; -1 when it had to be killed or did not exit normally
  std::string out;
  std::string err;
};

// Runs the built z3mq client with these arguments and waits, within a bound, for it to end.
ClientResult runClient(const std::vector<std::string>& arguments);

// Runs a program (its path first) and waits for it to end, killing it past the bound.
ClientResult runProgram(std::vector<std::string> words, std::chrono::seconds bound);

}  // namespace z3mq::testing
