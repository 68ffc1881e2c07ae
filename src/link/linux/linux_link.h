#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/diagnostics.h"
#include "link/linux/device_io.h"
#include "link/linux/device_node.h"
#include "link/linux/receive_worker.h"
#include "link/linux/unique_fd.h"
#include "link/receiving.h"
#include "link/stream_framer.h"

namespace z3mq {

// The channel to a USB printer on Linux: discovery through udev, the node held exclusively, a
// receive worker while open. open(), close() and the destructor run on one thread (the UI
// thread); write() may be called from any thread. The sink must outlive the open channel.
//
// close() never waits for a worker that may be waiting for the closing thread: it releases the
// sink's hand-off; a worker inside the sink while the closing thread runs one of the sink's
// handlers (MessageSink::insideHandler) is told to end and left to do so when the handler
// returns, and is joined later, once it has ended, or by the destructor.
class LinuxLink final : public DeviceLink {
 public:
  explicit LinuxLink(Diagnostics diagnostics = {});
  ~LinuxLink() override;

  int open() override;
  int openPath(const std::string& path, PrinterFamily family, LinkKind linkKind) override;
  // From now on open() opens this node instead of running discovery, as if discovery had found
  // the given printer there (demo mode: a simulated printer on a pseudo-terminal).
  void replaceDiscovery(std::string path, const PrinterModel& model);
  int close() override;
  bool portValid() const override;
  bool write(std::span<const std::uint8_t> bytes) override;

  // The read and write calls to use from the next open on (tests make them fail).
  void setDeviceIo(DeviceIo& io) { io_ = &io; }

 private:
  int start(NodeFd device);

  const Diagnostics diagnostics_;
  mutable std::mutex portMutex_;  // writers against close
  NodeFd port_;
  StreamFramer framer_;
  std::unique_ptr<ReceiveWorker> worker_;
  EndingWorkers ending_;
  DeviceIo* io_ = &systemDeviceIo();
  std::string fixedPath_;
  const PrinterModel* fixedModel_ = nullptr;
};

}  // namespace z3mq
