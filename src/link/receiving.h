#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "link/link_tap.h"
#include "link/message.h"
#include "link/worker_thread.h"

namespace z3mq {

// For a link's open(): lets the sink accept messages, tells the tap (if any) that the device at
// devicePath is open, then starts the receive worker running its step in series. False, with the
// sink back to not accepting and the tap told of the close, when no thread could be started.
bool startReceiving(WorkerThread& worker, MessageSink* sink, LinkTap* tap = nullptr,
                    std::string_view devicePath = {});

// The first step of a link's close(): releases a worker that waits inside the sink for this very
// thread.
void stopAccepting(MessageSink* sink);

// A link's receive worker, whose calls into the sink the closing thread can cut short.
class ReceivingWorker : public WorkerThread {
 public:
  ReceivingWorker(std::chrono::milliseconds stopTimeout, Diagnostics diagnostics, MessageSink* sink)
      : WorkerThread(stopTimeout, std::move(diagnostics)), sink_(sink) {}

  // Tells the worker to end and to touch neither its device nor the framer again. Returns true
  // when it is inside the sink at this moment: the caller may then be the very thread the sink
  // waits for and must not wait for the worker; it ends as soon as the sink returns.
  bool requestStop();

  // Called on the closing thread for a worker that is set aside inside the sink, before its
  // device is closed: gives up whatever the worker still has outstanding on the device.
  virtual void releaseDevice() {}

 protected:
  // Runs call, which calls into the sink, unless a stop was requested; false when it was. Without
  // a sink there is nothing to call and the worker goes on.
  template <typename Call>
  bool handOff(Call call) {
    if (sink_ == nullptr) return true;
    {
      std::lock_guard lock(stopMutex_);
      if (stopRequested_) return false;
      inSink_ = true;
    }
    call();
    std::lock_guard lock(stopMutex_);
    inSink_ = false;
    return true;
  }
  bool stopRequested();
  MessageSink* sink() const { return sink_; }

 private:
  MessageSink* const sink_;
  std::mutex stopMutex_;
  bool stopRequested_ = false;
  bool inSink_ = false;
};

// Stops the receive workers of a link's close(). One that is inside the sink while the closing
// thread runs one of the sink's handlers is set aside rather than joined: that handler runs
// further up the closing thread, so waiting would never end. It touches nothing once the handler
// returns and is joined once it has ended. So no close waits without limit, by construction.
class EndingWorkers {
 public:
  // Stops the worker of a closing link; sink is the link's.
  void retire(std::unique_ptr<ReceivingWorker> worker, MessageSink* sink);
  // Joins the workers set aside that have ended since.
  void joinEnded();

 private:
  std::vector<std::unique_ptr<ReceivingWorker>> ending_;
};

}  // namespace z3mq
