#pragma once

#include <string>

namespace z3mq {

// What a command is doing on one printer, told as it goes, for whoever shows it meanwhile.
class PrinterProgress {
 public:
  virtual ~PrinterProgress() = default;
  // The printer once it has told who it is: "Q470 SN Q470A0000001".
  virtual void identified(const std::string& printer) = 0;
  // "reading", "writing 3 changes", "verifying".
  virtual void step(const std::string& step) = 0;
};

}  // namespace z3mq
