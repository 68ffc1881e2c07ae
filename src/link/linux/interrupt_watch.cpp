#include "link/interrupt_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "link/linux/interrupt_wait.h"
#include "link/linux/unique_fd.h"

namespace z3mq {
namespace {

// A thread waits for the signal, or for the watch to end through a pipe of its own.
class SignalWatch final : public InterruptWatch {
 public:
  explicit SignalWatch(std::function<void()> onInterrupt) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    stopRead_.reset(ends[0]);
    stopWrite_.reset(ends[1]);
    thread_ = std::thread([this, onInterrupt = std::move(onInterrupt)] {
      if (!wait_.waitReadable(stopRead_.get())) onInterrupt();
    });
  }
  ~SignalWatch() override {
    stopWrite_.reset();  // the read end sees the end of the pipe
    if (thread_.joinable()) thread_.join();
  }

 private:
  InterruptWait wait_;
  UniqueFd stopRead_;
  UniqueFd stopWrite_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<InterruptWatch> watchForInterrupt(std::function<void()> onInterrupt) {
  return std::make_unique<SignalWatch>(std::move(onInterrupt));
}

}  // namespace z3mq
