#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z3mq {

// A conversation with one printer as it crossed the link.
inline constexpr int kRecordingVersion = 1;

inline constexpr std::string_view kSecretsPresent = "present";
inline constexpr std::string_view kSecretsRedacted = "redacted";

struct RecordingHeader {
  std::string program;   // "z3mq 1.4.0"
  std::string platform;  // "linux", "windows"
  std::string link;      // "cdc" or "usb"
  std::string family;    // "q470" or "z3m"
  std::string device;    // the node opened
  std::string usbId;     // "28E9:018A"; empty when the node is no USB printer we know
  std::string model;     // from the printer's identity, when the conversation read it
  std::string firmware;
  std::string serial;
  // The client's arguments and exit status, when the client made the recording.
  std::vector<std::string> command;
  std::optional<int> exitStatus;
  // "present" when the recording holds the secrets that crossed the link as they were,
  // "redacted" when they were replaced; empty in recordings made before it was said.
  std::string secrets;
  bool operator==(const RecordingHeader&) const = default;
};

enum class RecordedEventKind {
  Open,         // the host opened the device (text: its path)
  Write,        // bytes the host handed to the device
  WriteFailed,  // the write before did not leave whole
  Read,         // one read as the device returned it
  ReadError,    // a read failed (text: why); reading went on
  Silence,      // nothing came for the framer's silence time-out while it held bytes
  HangUp,       // the device went away (text: the log line)
  Close,        // the host closed the device
};

struct RecordedEvent {
  RecordedEventKind kind = RecordedEventKind::Write;
  std::int64_t micros = 0;  // since the recording began, on a monotonic clock
  std::vector<std::uint8_t> bytes;
  std::string text;
  bool redacted = false;  // secrets in these bytes were replaced
  bool operator==(const RecordedEvent&) const = default;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedEvent> events;
  bool operator==(const Recording&) const = default;
};

}  // namespace z3mq
