/*
 * Writes a trace transcript. Each request sent and each message received becomes a timestamped
 * line with a description, followed by an indented line with its byte count and hex bytes, with
 * secret spans masked. The main thread and the receive worker both call in, so every write goes
 * through append under the mutex. finish commits the file under the same lock.
 */
#include "cli/trace.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "cli/cli_error.h"
#include "cli/message_description.h"
#include "link/local_time.h"

namespace z3mq {
namespace {

// Local wall-clock time with milliseconds: "2024-05-01 14:03:07.125".
std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder of the epoch milliseconds gives the fraction, e.g. 125 for ".125".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::tm local = localTimeOf(seconds);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // The fraction is written where strftime stopped. The 19-character date and time leave room for
  // it within 32 bytes.
  std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
  return text;
}

}  // namespace

Trace::Trace(const std::string& path)
    : path_(path), file_(pathFromUtf8(path), FileAccess::Private) {
  // A failure to create the file is kept by file_; the first line brings it out.
  if (!file_.write("")) finish();
}

void Trace::finish() {
  std::lock_guard lock(mutex_);
  // commit returns a failure as text, which becomes the error's reason. An empty optional means
  // the file took its place.
  if (const auto failure = file_.commit()) {
    throw CliError(ExitCode::BadInput, path_ + ": cannot write the trace file (" + *failure + ")");
  }
}

void Trace::append(const std::string& text) {
  std::lock_guard lock(mutex_);
  file_.write(text);
}

void Trace::note(std::string_view text) {
  // A note is a single line with no byte dump.
  append(timestamp() + "    " + std::string(text) + '\n');
}

void Trace::sent(std::span<const std::uint8_t> bytes) {
  line("-->", describeSent(bytes), bytes, sentSecretSpans(bytes));
}

void Trace::received(const Message& message) {
  line("<--", describeReceived(message), message.bytes, secretSpans(message.kind, message.bytes));
}

void Trace::line(std::string_view direction, const std::string& description,
                 std::span<const std::uint8_t> bytes, const std::vector<SecretSpan>& secrets) {
  // The 28 spaces put the byte line under the description: 23 timestamp characters, a space, the
  // three-character arrow and another space.
  append(timestamp() + ' ' + std::string(direction) + ' ' + description + '\n' +
         "                            " + std::to_string(bytes.size()) +
         " bytes: " + hexBytes(bytes, secrets) + '\n');
}

}  // namespace z3mq
