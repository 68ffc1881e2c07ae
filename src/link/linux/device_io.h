#pragma once

#include <unistd.h>

#include <cstddef>

namespace z3mq {

// The read and write calls on an open printer node. The channel goes through this seam so that a
// test can make a call fail the way a driver does (EIO once, a node that stops taking data).
class DeviceIo {
 public:
  virtual ~DeviceIo() = default;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
  virtual ssize_t write(int fd, const void* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
  }
};

// The plain system calls.
inline DeviceIo& systemDeviceIo() {
  static DeviceIo io;
  return io;
}

}  // namespace z3mq
