#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "link/device_link.h"
#include "link/diagnostics.h"
#include "link/receiving.h"
#include "link/stream_framer.h"
#include "link/win32/receive_worker.h"
#include "link/win32/unique_handle.h"

namespace z3mq {

// The channel to a USB printer on Windows: SetupAPI discovery, the device held exclusively and
// opened overlapped, a receive worker while open. open(), close() and the destructor run on one
// thread (the UI thread); write() may be called from any thread. The sink must outlive the open
// channel.
//
// close() never waits for a worker that may be waiting for the closing thread: it releases the
// sink's hand-off; a worker inside the sink while the closing thread runs one of the sink's
// handlers (MessageSink::insideHandler) gives up its read, is told to end and is left to do so
// when the handler returns.
class Win32Link final : public DeviceLink {
 public:
  explicit Win32Link(Diagnostics diagnostics = {});
  ~Win32Link() override;

  // Discovery, then the path it recorded, which may be one found earlier: on Windows a device
  // interface path names the same printer on the same port when it comes back.
  int open() override;
  // "COM5", "\\.\COM5" or a device interface path.
  int openPath(const std::string& path, PrinterFamily family, LinkKind linkKind) override;
  int close() override;
  bool portValid() const override;
  bool write(std::span<const std::uint8_t> bytes) override;

 private:
  int openDevice(const std::string& name);

  const Diagnostics diagnostics_;
  UniqueHandle requestSent_;      // for the workers, which it outlives
  mutable std::mutex portMutex_;  // writers against close
  UniqueHandle port_;
  StreamFramer framer_;
  std::unique_ptr<Win32ReceiveWorker> worker_;
  EndingWorkers ending_;
};

}  // namespace z3mq
