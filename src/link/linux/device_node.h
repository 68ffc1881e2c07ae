#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "link/diagnostics.h"
#include "link/linux/device_io.h"
#include "link/linux/unique_fd.h"

namespace z3mq {

// Closes a printer's node, taking back the tty's exclusive mode first: the mode belongs to the
// tty, not to our descriptor, and outlives it while anyone else holds the tty (the simulator's
// end of a pseudo-terminal), where it would refuse every later open but root's.
struct CloseNode {
  void operator()(int fd) const;
};
using NodeFd = BasicFd<CloseNode>;

// Opens a printer's device node for reading and writing, non-blocking and held exclusively: an
// advisory lock keeps a second instance of our own tools away, and a tty is also put into
// exclusive mode. Anything but a character device (a regular file, a directory) is refused before
// a byte could reach it. A tty (a CDC printer) is made raw at 115200 8N1 before anything else, so
// that nothing the printer sent while the node was closed is echoed back to it, then both queues
// are flushed and its closing wait dropped where the system allows; a printer-class node
// (/dev/usb/lp*) is used as it is. On failure the fd is invalid and the reason has gone to
// diagnostics, with the udev rule named when permission was refused.
NodeFd openPrinterNode(const std::string& path, const Diagnostics& diagnostics);

// Writes the whole request, carrying on after interruptions, partial writes and a full output
// queue for at most bound. Returns whether every byte was written.
bool writeWhole(DeviceIo& io, int fd, std::span<const std::uint8_t> bytes,
                std::chrono::milliseconds bound);

// Before closing a tty: lets written output leave for a bounded while, then discards what the tty
// still holds (output only when it did not leave in time), so that closing never waits for a
// printer that has stopped taking data.
void discardTtyQueues(int fd);

// Closes a printer's node without waiting on the kernel for output the printer did not take (a
// tty's close() would wait for it for up to 30 s).
void closePrinterNode(NodeFd& fd);

}  // namespace z3mq
