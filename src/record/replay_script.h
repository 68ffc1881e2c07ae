#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "record/recording.h"
#include "record/redaction.h"

namespace z3mq {

// The recorded printer's part of a conversation, played against whatever the host writes now.
// Each request that matches the next recorded write is answered with the reads recorded after
// it, with their recorded gaps; a request that differs is logged with both byte strings and
// answered by nothing. A redacted recording replays too: the masked bytes of a recorded request
// (a secret, and the checksum computed over the mask) match whatever the host writes there, and
// masked secrets in the printer's later answers are played as the host wrote them. Pure: the
// caller does the waiting and the I/O.
class ReplayScript {
 public:
  explicit ReplayScript(Recording recording);

  enum class Turn {
    AwaitHost,  // the host's next request is due
    Send,       // the printer sends bytes(), gap() after the last thing done
    Vanish,     // the printer went away here
    Done,       // the recording is played to its end
  };
  Turn turn() const;
  std::span<const std::uint8_t> bytes() const;  // when Send
  // When Send, as recorded, but at most kLongestGap: a replay must end whatever a file says.
  std::chrono::microseconds gap() const;
  static constexpr std::chrono::microseconds kLongestGap = std::chrono::seconds(10);
  // The bytes of turn Send have gone out.
  void sent();

  // Bytes the host wrote, in any pieces: compared with the recorded writes as they come, and
  // held while it is the printer's turn.
  void hostWrote(std::span<const std::uint8_t> bytes);

  // Whether the host wrote nothing the recording did not hold so far.
  bool matched() const { return !differed_; }
  // What was logged since the last call: each difference, one line apiece.
  std::vector<std::string> takeLog();
  // The next thing the host was to write or the printer to do, for a replay stopped early.
  std::string nextStep() const;

 private:
  void skipToWire();
  void compareHeld();
  bool matches(std::uint8_t byte) const;
  void answerWithWrittenSecrets();

  std::vector<RecordedEvent> events_;
  // For each redacted request, by event index: the bytes that may hold any value.
  std::vector<std::vector<bool>> anyValue_;
  std::vector<std::uint8_t> written_;  // what the host wrote of the awaited request
  std::size_t next_ = 0;               // the event played next
  std::size_t matchedOf_ = 0;          // bytes of the next write the host has written so far
  std::vector<std::uint8_t> held_;
  bool differed_ = false;
  std::vector<std::string> log_;
  // The printer's answers whose secrets were masked.
  std::vector<MessageInReads> maskedAnswers_;
};

}  // namespace z3mq
