// Reads arbitrary bytes as a recording. One that is refused is refused by a RecordingError; one
// that is read writes back to the same text, redacts without changing a length, and replays to
// its end, matched, when the host writes exactly what was recorded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record/recording_format.h"
#include "record/redaction.h"
#include "record/replay_script.h"

namespace {

using namespace z3mq;

void require(bool condition) {
  if (!condition) std::abort();
}

void replayAsRecorded(const Recording& recording) {
  ReplayScript script(recording);
  bool hungUp = false;
  for (const RecordedEvent& event : recording.events) {
    if (event.kind == RecordedEventKind::Write) script.hostWrote(event.bytes);
    hungUp = hungUp || event.kind == RecordedEventKind::HangUp;
    while (script.turn() == ReplayScript::Turn::Send) script.sent();
  }
  const ReplayScript::Turn end = script.turn();
  require(end == ReplayScript::Turn::Done || end == ReplayScript::Turn::Vanish);
  require(script.matched() || hungUp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Recording recording;
  try {
    recording = parseRecording(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const RecordingError&) {
    return 0;
  }
  require(parseRecording(recordingText(recording)) == recording);
  Recording redacted = recording;
  redactSecrets(redacted);
  require(redacted.events.size() == recording.events.size());
  for (std::size_t i = 0; i < recording.events.size(); ++i) {
    require(redacted.events[i].bytes.size() == recording.events[i].bytes.size());
  }
  replayAsRecorded(recording);
  return 0;
}
