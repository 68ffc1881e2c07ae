#include "link/interrupt_watch.h"

#include <windows.h>

#include <mutex>
#include <utility>

namespace z3mq {
namespace {

// Windows runs the console control handler on a thread of its own, so it may call back directly.
std::mutex handlerMutex;
std::function<void()> interruptHandler;

BOOL WINAPI onConsoleControl(DWORD) {
  std::function<void()> handler;
  {
    std::lock_guard lock(handlerMutex);
    handler = std::exchange(interruptHandler, nullptr);
  }
  if (!handler) return FALSE;
  handler();
  return TRUE;
}

class ConsoleWatch final : public InterruptWatch {
 public:
  explicit ConsoleWatch(std::function<void()> onInterrupt) {
    {
      std::lock_guard lock(handlerMutex);
      interruptHandler = std::move(onInterrupt);
    }
    ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
  }
  ~ConsoleWatch() override {
    ::SetConsoleCtrlHandler(onConsoleControl, FALSE);
    std::lock_guard lock(handlerMutex);
    interruptHandler = nullptr;
  }
};

}  // namespace

std::unique_ptr<InterruptWatch> watchForInterrupt(std::function<void()> onInterrupt) {
  return std::make_unique<ConsoleWatch>(std::move(onInterrupt));
}

}  // namespace z3mq
