// The recording file: what is written reads back the same, and a file that is not a whole
// recording of a known version is refused with its line and what is wrong.
#include "record/recording_format.h"

#include <gtest/gtest.h>

#include <string>

namespace z3mq {
namespace {

// withHeader puts this line first, so each bad case below can fail on a later line instead of at
// the header.
constexpr const char* kHeader =
    R"({"recording":"z3mq recording","version":1,"program":"z3mq 1.0","platform":"linux"})";

std::string withHeader(const std::string& lines) {
  return std::string(kHeader) + "\n" + lines;
}

TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame) {
  Recording recording;
  // The fields are in the order of the header's members. The non-ASCII model name checks that such
  // text survives being written and read back.
  recording.header = {"z3mq 1.0",
                      "linux",
                      "usb",
                      "q470",
                      "/dev/usb/lp0",
                      "0FE6:8121",
                      "Q470 주방",
                      "V1.00 USEW",
                      "S-123",
                      {"--json", "info"},
                      0,
                      "redacted"};
  // There is one event of each recorded kind, with times that never decrease. Only the read is
  // marked redacted, so the flag must be written and read back too.
  recording.events = {
      {RecordedEventKind::Open, 0, {}, "/dev/usb/lp0", false},
      {RecordedEventKind::Write, 10, {0x1B, 0x1B, 0x45, 0x02, 0x00, 0xFF}, "", false},
      {RecordedEventKind::Read, 950, {0x00, 0x01, 0x02, 0x03, 0x04, 0xFE}, "", true},
      {RecordedEventKind::Silence, 1000, {}, "", false},
      {RecordedEventKind::ReadError, 1000, {}, "Input/output error", false},
      {RecordedEventKind::WriteFailed, 1200, {}, "", false},
      {RecordedEventKind::HangUp, 1300, {}, "the printer hung up", false},
      {RecordedEventKind::Close, 1400, {}, "", false},
  };
  const std::string text = recordingText(recording);
  // Comparing with Recording's equality means every header field and every event field must
  // survive the round trip.
  EXPECT_EQ(parseRecording(text), recording);
  // One line each for the header, the events and the end, every byte as two hex digits.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  // The bytes are written as lowercase hex digits, and the redacted flag comes right after them on
  // the same line.
  EXPECT_NE(text.find(R"("hex":"0001020304fe","redacted":true)"), std::string::npos);
}

struct BadFile {
  const char* name;
  std::string text;
  std::size_t line;
  const char* what;
};

class RecordingFormatRefuses : public ::testing::TestWithParam<BadFile> {};

// Every case must throw RecordingError. Returning a Recording counts as a failure.
TEST_P(RecordingFormatRefuses, NamingTheLineAndTheFault) {
  const BadFile& c = GetParam();
  try {
    parseRecording(c.text);
    FAIL() << "accepted";
  } catch (const RecordingError& error) {
    EXPECT_EQ(error.line(), c.line);
    EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
    // The message must start with "line N: " and must also contain the case's fault text.
    EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
  }
}

// kWrite and kEnd each end with a newline, so joining them always gives whole lines.
const std::string kWrite = R"({"t":5,"event":"write","hex":"1b1b"})"
                           "\n";
const std::string kEnd = R"({"t":9,"event":"end"})"
                         "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingFormatRefuses,
    ::testing::Values(
        BadFile{"Empty", "", 1, "empty file"},
        BadFile{"NoHeader", kWrite + kEnd, 1, "not a z3mq recording"},
        BadFile{"UnknownVersion",
                R"({"recording":"z3mq recording","version":2})"
                "\n" +
                    kEnd,
                1, "unknown version 2"},
        BadFile{"TruncatedWithoutEndLine", withHeader(kWrite), 2, "truncated"},
        BadFile{"CutInsideALine", withHeader(kWrite + R"({"t":7,"event":"re)"), 3, "truncated"},
        BadFile{"LineThatDoesNotParse", withHeader("{\"t\":1,\n" + kEnd), 2, "not a JSON object"},
        BadFile{"OddHexDigits",
                withHeader(R"({"t":5,"event":"read","hex":"1b1"})"
                           "\n" +
                           kEnd),
                2, "odd number of digits"},
        BadFile{"NotHex",
                withHeader(R"({"t":5,"event":"read","hex":"1g"})"
                           "\n" +
                           kEnd),
                2, "not a hexadecimal byte"},
        BadFile{"NoBytes",
                withHeader(R"({"t":5,"event":"write","hex":""})"
                           "\n" +
                           kEnd),
                2, "no bytes"},
        BadFile{"TimeGoingBackwards",
                withHeader(kWrite +
                           R"({"t":4,"event":"read","hex":"00"})"
                           "\n" +
                           kEnd),
                3, "time stamp goes backwards (4 after 5)"},
        BadFile{"NegativeTime",
                withHeader(R"({"t":-1,"event":"close"})"
                           "\n" +
                           kEnd),
                2, "\"t\" is not a whole number"},
        BadFile{"NoTime",
                withHeader(R"({"event":"close"})"
                           "\n" +
                           kEnd),
                2, "\"t\" is missing"},
        BadFile{"UnknownEvent",
                withHeader(R"({"t":1,"event":"reboot"})"
                           "\n" +
                           kEnd),
                2, "unknown event \"reboot\""},
        BadFile{"LineAfterTheEnd", withHeader(kEnd + kWrite), 3, "after the end line"},
        BadFile{"BlankLine", withHeader(kWrite + "\n" + kEnd), 3, "not a JSON object"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace z3mq
