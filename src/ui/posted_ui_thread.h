#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/ui_thread.h"

namespace z3mq {

// The hand-off for a UI thread with an event loop: a worker's task is posted to that loop and the
// worker waits until it has run. Nothing here blocks the UI thread: switching accepting off marks
// the tasks not yet begun as dropped, the posted function finds the mark and does nothing, and the
// waiting workers go on at once. So closing the link on the UI thread, which stops the worker,
// never waits for a task that the UI thread would have to run first. A platform supplies the
// posting and says which thread is the UI thread.
class PostedUiThread : public UiThread {
 public:
  ~PostedUiThread() override;

  bool runAndWait(std::function<void()> task) final;
  void setAccepting(bool accepting) final;

  // Tasks posted by workers that have not begun to run.
  std::size_t queuedTasks() const;

  // Runs action on the UI thread now, or, while a task is running there (a handler that waits in
  // a message box serves events meanwhile), once that task has finished. Events that may close
  // the link go through this: closing inside a running task would wait for a worker that waits
  // for that very task. For the UI thread only.
  void whenNoTaskRuns(std::function<void()> action);

 protected:
  // Queues function to run on the UI thread's loop later, in posting order; from any thread.
  virtual void post(std::function<void()> function) = 0;
  virtual bool onUiThread() const = 0;

 private:
  struct Task {
    std::function<void()> run;
    enum class State { Queued, Running, Done, Dropped } state = State::Queued;
  };

  void runPosted(const std::shared_ptr<Task>& task);
  void runTask(const std::function<void()>& task);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<Task>> queued_;
  bool accepting_ = true;
  int running_ = 0;  // tasks running on the UI thread, nested ones included
  std::vector<std::function<void()>> deferred_;
};

}  // namespace z3mq
