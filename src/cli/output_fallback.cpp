/*
 * A streambuf that gathers text in pending_ and writes it to out_ on sync, at destruction, or once
 * 64 KiB has piled up. After the first failed write, everything goes to fallback_ instead, the
 * failed chunk included.
 */
#include "cli/output_fallback.h"

#include <cerrno>
#include <cstring>

namespace z3mq {
namespace {

// Output with no line end for this long still goes out, so memory stays bounded.
constexpr std::size_t kLargestChunk = 64 * 1024;

bool written(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

}  // namespace

OutputFallback::OutputFallback(std::FILE* out, std::FILE* fallback)
    : out_(out), fallback_(fallback) {}

OutputFallback::~OutputFallback() {
  send();
}

OutputFallback::int_type OutputFallback::overflow(int_type c) {
  // An end-of-file character adds nothing but still counts as success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_ += traits_type::to_char_type(c);
  if (pending_.size() >= kLargestChunk) send();
  return c;
}

std::streamsize OutputFallback::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  if (pending_.size() >= kLargestChunk) send();
  return count;
}

int OutputFallback::sync() {
  send();
  return 0;
}

void OutputFallback::send() {
  if (pending_.empty()) return;
  if (!failure_) {
    // Cleared so that a stale errno from an earlier call is not reported as the cause.
    errno = 0;
    if (written(out_, pending_)) {
      pending_.clear();
      return;
    }
    failure_ = errno != 0 ? std::strerror(errno) : "write failed";
    // Once failure_ is set, out_ is never tried again.
    std::clearerr(out_);
    const std::string why =
        "z3mq: cannot write the output (" + *failure_ + "); it follows here on standard error\n";
    written(fallback_, why);
  }
  // A failed write to the fallback is not retried, and the chunk is dropped either way.
  written(fallback_, pending_);
  pending_.clear();
}

}  // namespace z3mq
