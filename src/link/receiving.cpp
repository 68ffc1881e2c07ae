#include "link/receiving.h"

namespace z3mq {

bool startReceiving(WorkerThread& worker, MessageSink* sink) {
  if (sink != nullptr) sink->setAccepting(true);
  if (worker.start() == 0) {
    stopAccepting(sink);
    return false;
  }
  worker.signal(WorkerThread::Event::Series);
  return true;
}

void stopAccepting(MessageSink* sink) {
  if (sink != nullptr) sink->setAccepting(false);
}

}  // namespace z3mq
