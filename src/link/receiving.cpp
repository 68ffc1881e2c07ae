/*
 * Starts and stops receive workers around a sink. requestStop and handOff share one mutex, so
 * either the worker sees the stop before entering the sink, or the closer learns that it is
 * inside. retire uses that answer to join the worker or set it aside.
 */
#include "link/receiving.h"

namespace z3mq {

bool startReceiving(WorkerThread& worker, MessageSink* sink, LinkTap* tap,
                    std::string_view devicePath) {
  if (sink != nullptr) sink->setAccepting(true);
  if (tap != nullptr) tap->onOpened(devicePath);
  // A zero start result means no thread, so the open is undone in reverse order.
  if (worker.start() == 0) {
    stopAccepting(sink);
    if (tap != nullptr) tap->onClosed();
    return false;
  }
  worker.signal(WorkerThread::Event::Series);
  return true;
}

void stopAccepting(MessageSink* sink) {
  if (sink != nullptr) sink->setAccepting(false);
}

bool ReceivingWorker::requestStop() {
  bool inSink = false;
  {
    std::lock_guard lock(stopMutex_);
    stopRequested_ = true;
    inSink = inSink_;
  }
  signal(Event::Exit);
  wake();
  return inSink;
}

bool ReceivingWorker::stopRequested() {
  std::lock_guard lock(stopMutex_);
  return stopRequested_;
}

void EndingWorkers::retire(std::unique_ptr<ReceivingWorker> worker, MessageSink* sink) {
  const bool closingInsideHandler = sink != nullptr && sink->insideHandler();
  // Set aside only when both the worker and the closing thread are inside the sink; its device is
  // released first, because it cannot be waited for.
  if (worker->requestStop() && closingInsideHandler) {
    worker->releaseDevice();
    ending_.push_back(std::move(worker));
  } else {
    // Prompt: the worker is waiting for its device, on its way out, or leaving a hand-off that
    // stopAccepting() has just released.
    worker->stop();
  }
  joinEnded();
}

void EndingWorkers::joinEnded() {
  std::erase_if(ending_,
                [](const std::unique_ptr<ReceivingWorker>& worker) { return !worker->running(); });
}

}  // namespace z3mq
