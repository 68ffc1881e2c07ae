#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstddef>

namespace z3mq {

// The calls on an open printer node. The channel goes through this seam so that a test can make a
// call fail the way a driver does (EIO once, a node that stops taking data, a transfer that never
// completes).
class DeviceIo {
 public:
  virtual ~DeviceIo() = default;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
  virtual ssize_t write(int fd, const void* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
  }
  // Bytes a tty holds that the device has not taken yet; -1 when it cannot tell.
  virtual int outputQueued(int fd) {
    int queued = 0;
    return ::ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : -1;
  }
  // Waits up to timeoutMs for the node to report itself writable: the events seen, 0 when none
  // came (a time-out, an interruption).
  virtual short waitWritable(int fd, int timeoutMs) {
    pollfd node{fd, POLLOUT, 0};
    return ::poll(&node, 1, timeoutMs) > 0 ? node.revents : 0;
  }
};

// The plain system calls.
inline DeviceIo& systemDeviceIo() {
  static DeviceIo io;
  return io;
}

}  // namespace z3mq
