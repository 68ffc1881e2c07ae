#pragma once

#include <random>

#include "link/message.h"

namespace z3mq {

// Answers as printers send them, built by the simulator's encoders from values drawn out of a
// seeded generator: every answer kind of both families, texts of every length, addresses and
// menu bytes of every byte value. For the framer's tests and its recovery benchmark.
class SampleAnswers {
 public:
  explicit SampleAnswers(std::mt19937& random) : random_(random) {}

  Message q470();    // a framed answer
  Message z3m();     // a legacy packet
  Message report();  // an auxiliary report

 private:
  int number(int low, int high);
  std::uint32_t address();
  std::string text(int longest);
  std::string digits(int longest);

  std::mt19937& random_;
};

}  // namespace z3mq
