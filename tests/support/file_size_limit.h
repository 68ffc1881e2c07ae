#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace z3mq {

// A full disk as a file size limit makes one, for as long as it lives: a write past `bytes` fails
// with EFBIG instead of raising SIGXFSZ. Gives back the old limit however the test ends.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) : oldHandler_(::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    applied_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool applied() const { return applied_; }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
  bool applied_ = false;
};

}  // namespace z3mq
