#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "link/link_tap.h"
#include "link/message.h"
#include "link/session.h"

namespace z3mq {

// The byte channel to the printer, as the application sees it. The Linux implementation sits in
// link/linux; tests use a fake.
class Link {
 public:
  virtual ~Link() = default;

  // Runs discovery (which records the last matching path tried in session().devicePath),
  // classifies the path into family and link kind, opens the device exclusively and starts
  // receiving. Returns 1 when the channel is open, 0 when it cannot be opened. Called only while
  // closed.
  virtual int open() = 0;

  // Stops receiving and closes the device. Returns 1 when the channel was not open (nothing is
  // done) and 0 after closing it.
  virtual int close() = 0;

  // Whether a device handle is held; writers skip their write while it is not.
  virtual bool portValid() const = 0;

  // Writes the whole request, bounded in time by kWriteBound. Returns true when every byte has
  // been handed to the device, false when the port is invalid (nothing is written), the device
  // refused the write or did not take all of it within the bound. After false, part of the
  // request may have left. Callable from any thread.
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;

  // A printer takes a request in a few milliseconds; one that is mid-print or briefly busy on
  // USB may hold a write back for a while, which must not fail. One that has stopped taking data
  // (out of paper on a printer-class link, say) must not freeze the caller: an operation stops
  // at its first failed write, so the UI thread waits at most this long per operation.
  static constexpr std::chrono::milliseconds kWriteBound{500};

  // Waits, bounded by kWriteBound, until the printer has taken every byte written so far: a
  // driver reports a write done once it has queued the bytes (a tty's buffer, a printer-class
  // node's pending transfer), which says nothing about a printer that stopped taking data.
  // Returns false when the port is invalid, the printer did not take it all in time or the
  // device failed; a printer that goes away meanwhile (as a Z3M printer does after its reset) is
  // reported by its hang-up, not here. Needed only where no awaited answer shows that the
  // printer took the request.
  // Callable from any thread.
  virtual bool drain() = 0;

  PrinterSession& session() { return session_; }
  const PrinterSession& session() const { return session_; }

  // Where complete received messages go; set before open().
  void setMessageSink(MessageSink* sink) { sink_ = sink; }

  // Who sees the raw bytes of every channel opened from now on (a recorder); null for nobody.
  void setTap(LinkTap* tap) { tap_ = tap; }
  LinkTap* tap() const { return tap_; }

 protected:
  MessageSink* sink() const { return sink_; }

 private:
  PrinterSession session_;
  MessageSink* sink_ = nullptr;
  LinkTap* tap_ = nullptr;
};

// Writes a request, shown to the link's tap first; when it expects an answer, responsePending is
// set afterwards, even when nothing was written. Returns what write() returned.
inline bool sendBytes(Link& link, std::span<const std::uint8_t> bytes, bool expectsAnswer) {
  LinkTap* const tap = link.portValid() ? link.tap() : nullptr;
  if (tap != nullptr) tap->onWrite(bytes);
  const bool sent = link.write(bytes);
  if (tap != nullptr && !sent) tap->onWriteFailed();
  if (expectsAnswer) link.session().responsePending = 1;
  return sent;
}

// Writes a request that expects an answer: the write (skipped while the port is invalid), then
// responsePending, which is set even when nothing was written. Returns what write() returned.
inline bool sendExpectingAnswer(Link& link, std::span<const std::uint8_t> bytes) {
  return sendBytes(link, bytes, true);
}

// Writes a request whose answer nobody awaits (a test print, a reset): only the driver can tell
// that the printer took it, so it counts as sent once the link has drained. Returns whether it
// did; after false, part of it may have left.
inline bool sendUnawaited(Link& link, std::span<const std::uint8_t> bytes, bool expectsAnswer) {
  return sendBytes(link, bytes, expectsAnswer) && link.drain();
}

}  // namespace z3mq
