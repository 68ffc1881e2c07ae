#pragma once

#include <cstdio>
#include <optional>
#include <streambuf>
#include <string>

namespace z3mq {

// Standard output that loses nothing. What cannot be written there (a full disk behind
// "> file", a closed pipe) goes to standard error instead, after one line saying why, and so
// does everything after it: a printer may have been written, and its result, backup path and
// restore hint must reach the technician somewhere. Each chunk goes out and is flushed on its
// own, so a failed one is known exactly.
class OutputFallback : public std::streambuf {
 public:
  OutputFallback(std::FILE* out, std::FILE* fallback);
  ~OutputFallback() override;

  // Why standard output failed, once it has.
  const std::optional<std::string>& failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void send();

  std::FILE* out_;
  std::FILE* fallback_;
  std::string pending_;
  std::optional<std::string> failure_;
};

}  // namespace z3mq
