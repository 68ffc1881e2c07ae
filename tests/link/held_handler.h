#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>

#include "link/message.h"

namespace z3mq::testing {

// A handler of received messages that is still running on the thread that closes the link, as a
// handler's message box is: it holds the worker inside the sink until release(), or until the
// bound has passed, so that a close that waits for it shows as a close that takes the bound.
class HeldHandler final : public MessageSink {
 public:
  explicit HeldHandler(std::chrono::milliseconds bound) : bound_(bound) {}

  void onMessage(const Message&) override {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, bound_, [&] { return released_; });
  }
  bool insideHandler() const override { return true; }
  void onReceiveEnded(std::string_view) override {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  // Whether a message has reached the handler within the bound.
  bool waitUntilEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound_, [&] { return entered_; });
  }
  // Whether the link has said, within the bound, that receiving ended (the printer went away).
  bool waitUntilEnded() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound_, [&] { return ended_; });
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  const std::chrono::milliseconds bound_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool ended_ = false;
  bool released_ = false;
};

}  // namespace z3mq::testing
