/*
 * Gives move-only ownership of a file descriptor. BasicFd closes it with the Close functor on
 * reset or destruction, and a moved-from object holds -1.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace z3mq {

struct CloseFd {
  void operator()(int fd) const { ::close(fd); }
};

// Owns a file descriptor and closes it once, with Close.
template <typename Close>
class BasicFd {
 public:
  BasicFd() = default;
  explicit BasicFd(int fd) : fd_(fd) {}
  BasicFd(BasicFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  BasicFd& operator=(BasicFd&& other) noexcept {
    // A self-move does nothing. Otherwise the old descriptor is closed before this object takes
    // the other's.
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~BasicFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // A negative value is never closed, so reset() on an empty object only stores fd.
  void reset(int fd = -1) {
    if (fd_ >= 0) Close{}(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

using UniqueFd = BasicFd<CloseFd>;

}  // namespace z3mq
