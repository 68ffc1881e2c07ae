#pragma once

#include <set>

#include "ui/timer_service.h"
#include "win32gui/message_window.h"

namespace z3mq {

// Timers of the UI thread (the thread that constructs it): SetTimer per timer id on a window of
// that thread; each WM_TIMER is a tick.
class Win32Timers : public TimerService {
 public:
  Win32Timers();

  void start(int timerId, std::chrono::milliseconds period) override;
  void stop(int timerId) override;
  bool isRunning(int timerId) const override { return running_.contains(timerId); }

 private:
  MessageWindow window_;
  std::set<int> running_;
};

}  // namespace z3mq
