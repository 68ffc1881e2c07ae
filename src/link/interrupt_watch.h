#pragma once

#include <functional>
#include <memory>

namespace z3mq {

// Tells a program that the user interrupted it (Ctrl+C; also SIGTERM on Linux) while it goes on
// with other work: `onInterrupt` runs once, on a thread of its own, and may take locks. Only one
// may exist at a time: it takes over the interrupt while it lives.
class InterruptWatch {
 public:
  virtual ~InterruptWatch() = default;
};

std::unique_ptr<InterruptWatch> watchForInterrupt(std::function<void()> onInterrupt);

}  // namespace z3mq
