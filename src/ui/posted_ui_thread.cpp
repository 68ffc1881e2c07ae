/*
 * Runs a worker's task on the UI thread via the platform's post and blocks the worker until the
 * task is done or dropped; a caller already on the UI thread runs it directly. Each posted task is
 * shared by the queue and the posted function, and its state, guarded by the mutex, is what both
 * sides and the waiting condition read. A depth count holds back deferred actions until the
 * outermost task ends.
 */
#include "ui/posted_ui_thread.h"

#include <algorithm>
#include <utility>

namespace z3mq {

PostedUiThread::~PostedUiThread() {
  setAccepting(false);
}

bool PostedUiThread::runAndWait(std::function<void()> task) {
  if (onUiThread()) {
    {
      std::lock_guard lock{mutex_};
      if (!accepting_) return false;
    }
    runTask(task);
    return true;
  }
  // The lock covers the check, the queueing and the wait, so setAccepting cannot switch off
  // between them and miss this task.
  std::unique_lock lock{mutex_};
  if (!accepting_) return false;
  auto posted = std::make_shared<Task>(Task{std::move(task)});
  queued_.push_back(posted);
  post([this, posted] { runPosted(posted); });
  changed_.wait(lock, [&] {
    return posted->state == Task::State::Done || posted->state == Task::State::Dropped;
  });
  return posted->state == Task::State::Done;
}

void PostedUiThread::runPosted(const std::shared_ptr<Task>& task) {
  {
    std::lock_guard lock{mutex_};
    // A task that setAccepting marked dropped stays so, and the posted function does nothing.
    if (task->state != Task::State::Queued) return;
    task->state = Task::State::Running;
    std::erase(queued_, task);
  }
  // The waiting worker is released however the task ends.
  struct Finish {
    PostedUiThread& owner;
    Task& task;
    ~Finish() {
      std::lock_guard lock{owner.mutex_};
      task.state = Task::State::Done;
      owner.changed_.notify_all();
    }
  } finish{*this, *task};
  runTask(task->run);
}

void PostedUiThread::runTask(const std::function<void()>& task) {
  struct Depth {
    PostedUiThread& owner;
    explicit Depth(PostedUiThread& o) : owner(o) { ++owner.running_; }
    ~Depth() {
      // Only the outermost task's end hands on deferred actions; each goes through whenNoTaskRuns
      // again, since another task may be running when it comes up.
      if (--owner.running_ > 0 || owner.deferred_.empty()) return;
      // Posted rather than run here: the finished task's caller still has its say first.
      for (auto& action : std::exchange(owner.deferred_, {})) {
        owner.post([&owner = owner, action = std::move(action)] { owner.whenNoTaskRuns(action); });
      }
    }
  } depth{*this};
  task();
}

void PostedUiThread::whenNoTaskRuns(std::function<void()> action) {
  if (running_ == 0) {
    action();
  } else {
    deferred_.push_back(std::move(action));
  }
}

void PostedUiThread::setAccepting(bool accepting) {
  std::lock_guard lock{mutex_};
  accepting_ = accepting;
  if (accepting) return;
  for (const auto& task : queued_) task->state = Task::State::Dropped;
  queued_.clear();
  changed_.notify_all();
}

std::size_t PostedUiThread::queuedTasks() const {
  std::lock_guard lock{mutex_};
  return queued_.size();
}

}  // namespace z3mq
