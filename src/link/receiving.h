#pragma once

#include "link/message.h"
#include "link/worker_thread.h"

namespace z3mq {

// For a link's open(): lets the sink accept messages, then starts the receive worker running its
// step in series. False, with the sink back to not accepting, when no thread could be started.
bool startReceiving(WorkerThread& worker, MessageSink* sink);

// The first step of a link's close(): releases a worker that waits inside the sink for this very
// thread.
void stopAccepting(MessageSink* sink);

}  // namespace z3mq
