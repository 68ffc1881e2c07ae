#include "record/recording_format.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace z3mq {
namespace {

using Line = nlohmann::ordered_json;

// The value the header's "recording" field must hold; readHeader refuses a first line without it.
constexpr std::string_view kMagic = "z3mq recording";

// The one table behind both nameOf and kindOf, so writing and reading share the names; a kind left
// out of it would be written with an empty name and refused as unknown when read back.
constexpr std::array<std::pair<RecordedEventKind, std::string_view>, 8> kEventNames{{
    {RecordedEventKind::Open, "open"},
    {RecordedEventKind::Write, "write"},
    {RecordedEventKind::WriteFailed, "write-failed"},
    {RecordedEventKind::Read, "read"},
    {RecordedEventKind::ReadError, "read-error"},
    {RecordedEventKind::Silence, "silence"},
    {RecordedEventKind::HangUp, "hang-up"},
    {RecordedEventKind::Close, "close"},
}};
// Kept out of kEventNames, so kindOf never turns the end line into an event.
constexpr std::string_view kEndName = "end";

// A linear search over the table; a kind not listed gives an empty name.
std::string_view nameOf(RecordedEventKind kind) {
  for (const auto& [k, name] : kEventNames) {
    if (k == kind) return name;
  }
  return {};
}

// Gives nullopt for any name not in the table, "end" included, which is why parseRecording checks
// for the end name before calling this.
std::optional<RecordedEventKind> kindOf(std::string_view name) {
  for (const auto& [kind, n] : kEventNames) {
    if (n == name) return kind;
  }
  return std::nullopt;
}

// Only writes and reads get a "hex" field; the bytes of any other kind are dropped when written
// and left empty when read.
bool carriesBytes(RecordedEventKind kind) {
  return kind == RecordedEventKind::Write || kind == RecordedEventKind::Read;
}

// Only these kinds get a "text" field; the text of any other kind is dropped by recordingText.
bool carriesText(RecordedEventKind kind) {
  return kind == RecordedEventKind::Open || kind == RecordedEventKind::ReadError ||
         kind == RecordedEventKind::HangUp;
}

// Accepts either case; for example 'B' gives 11, and any other character gives -1.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one line's fields, each refused with the line's number.
class LineReader {
 public:
  // Parsing with exceptions off turns malformed JSON into a discarded value, so it is reported
  // through fail with this line's number instead of as a library exception.
  LineReader(std::size_t number, std::string_view text) : number_(number) {
    json_ = Line::parse(text, nullptr, false);
    if (json_.is_discarded() || !json_.is_object()) fail("not a JSON object");
  }

  [[noreturn]] void fail(const std::string& what) const { throw RecordingError(number_, what); }

  bool has(const char* key) const { return json_.contains(key); }

  // An absent key reads as empty text, so optional fields need no presence check; a present value
  // that is not a string is refused.
  std::string text(const char* key) const {
    if (!has(key)) return {};
    if (!json_[key].is_string()) fail(std::string("\"") + key + "\" is not a text");
    return json_[key].get<std::string>();
  }

  // The key is required, and negatives and non-integers such as 1.5 are refused.
  std::int64_t integer(const char* key) const {
    if (!has(key)) fail(std::string("\"") + key + "\" is missing");
    const Line& value = json_[key];
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0) {
      fail(std::string("\"") + key + "\" is not a whole number of 0 or more");
    }
    return value.get<std::int64_t>();
  }

  // The presence check comes first because text() would read a missing key as empty. Empty and
  // odd-length strings are refused, and both cases of digit are accepted: "0aFf" gives 0x0a, 0xff.
  std::vector<std::uint8_t> hex(const char* key) const {
    if (!has(key)) fail(std::string("\"") + key + "\" is missing");
    const std::string digits = text(key);
    if (digits.size() % 2 != 0) fail("hex with an odd number of digits");
    if (digits.empty()) fail("no bytes");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int high = digitValue(digits[i]);
      const int low = digitValue(digits[i + 1]);
      if (high < 0 || low < 0) fail("\"" + digits.substr(i, 2) + "\" is not a hexadecimal byte");
      bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
  }

  // An absent key gives an empty list. The whole array is checked before get, so a mixed array
  // fails with this line's number.
  std::vector<std::string> texts(const char* key) const {
    if (!has(key)) return {};
    const Line& value = json_[key];
    const bool texts =
        value.is_array() &&
        std::all_of(value.begin(), value.end(), [](const Line& item) { return item.is_string(); });
    if (!texts) fail(std::string("\"") + key + "\" is not a list of texts");
    return value.get<std::vector<std::string>>();
  }

  // An absent key means false, so only redacted events need to carry it.
  bool flag(const char* key) const {
    if (!has(key)) return false;
    if (!json_[key].is_boolean()) fail(std::string("\"") + key + "\" is not true or false");
    return json_[key].get<bool>();
  }

 private:
  std::size_t number_;
  Line json_;
};

// The magic and the exact version are checked before any other field; a missing "recording" reads
// as empty and fails the magic check.
RecordingHeader readHeader(const LineReader& line) {
  if (line.text("recording") != kMagic) line.fail("not a z3mq recording (no header)");
  const std::int64_t version = line.integer("version");
  if (version != kRecordingVersion) {
    line.fail("unknown version " + std::to_string(version) + " (this program reads version " +
              std::to_string(kRecordingVersion) + ")");
  }
  // The values must follow RecordingHeader's field order. exitStatus starts empty and is filled
  // below only when its key is present.
  RecordingHeader header{line.text("program"),  line.text("platform"), line.text("link"),
                         line.text("family"),   line.text("device"),   line.text("usbId"),
                         line.text("model"),    line.text("firmware"), line.text("serial"),
                         line.texts("command"), std::nullopt,          line.text("secrets")};
  if (line.has("exitStatus")) {
    const std::int64_t status = line.integer("exitStatus");
    // integer() already refuses negatives, so the accepted range is 0 to 255.
    if (status > 255) line.fail("\"exitStatus\" is no exit status");
    header.exitStatus = static_cast<int>(status);
  }
  return header;
}

}  // namespace

// Each byte is split into its high and low four bits: {0x0a, 0xff} gives "0aff", and no bytes give
// empty text.
std::string hexText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

std::string recordingText(const Recording& recording) {
  const RecordingHeader& h = recording.header;
  // ordered_json keeps insertion order, so "recording" and "version" always lead the header. These
  // fields are written even when empty, while command, exitStatus and secrets are written only
  // when set, which matches how readHeader treats absent keys.
  Line header{{"recording", kMagic},  {"version", kRecordingVersion},
              {"program", h.program}, {"platform", h.platform},
              {"link", h.link},       {"family", h.family},
              {"device", h.device},   {"usbId", h.usbId},
              {"model", h.model},     {"firmware", h.firmware},
              {"serial", h.serial}};
  if (!h.command.empty()) header["command"] = h.command;
  if (h.exitStatus) header["exitStatus"] = *h.exitStatus;
  if (!h.secrets.empty()) header["secrets"] = h.secrets;
  // Dumping without indentation keeps each object on one line, as JSON Lines needs. The replace
  // handler substitutes invalid UTF-8 in texts instead of throwing.
  std::string text = header.dump(-1, ' ', false, Line::error_handler_t::replace) + '\n';
  // The end line carries the last event's time, or 0 with no events, so it passes parseRecording's
  // check against stamps going backwards.
  std::int64_t last = 0;
  for (const RecordedEvent& event : recording.events) {
    Line line{{"t", event.micros}, {"event", nameOf(event.kind)}};
    if (carriesBytes(event.kind)) line["hex"] = hexText(event.bytes);
    if (carriesText(event.kind)) line["text"] = event.text;
    if (event.redacted) line["redacted"] = true;
    text += line.dump(-1, ' ', false, Line::error_handler_t::replace) + '\n';
    last = event.micros;
  }
  // The end line is what tells a whole file from a cut-off one; parseRecording refuses a file
  // without it.
  text += Line{{"t", last}, {"event", kEndName}}.dump() + '\n';
  return text;
}

Recording parseRecording(std::string_view text) {
  Recording recording;
  std::size_t number = 0;
  bool ended = false;
  std::int64_t last = 0;
  while (!text.empty()) {
    ++number;
    // Every line must end in '\n', the last one included; text left without one is refused instead
    // of being parsed.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) throw RecordingError(number, "truncated: no end of line");
    const std::string_view content = text.substr(0, end);
    text.remove_prefix(end + 1);
    const LineReader line(number, content);
    // The first line is always read as the header, whatever it holds; readHeader refuses it if it
    // is not one.
    if (number == 1) {
      recording.header = readHeader(line);
      continue;
    }
    // Once the end line is seen, any further line is refused.
    if (ended) line.fail("a line after the end line");
    const std::int64_t micros = line.integer("t");
    // Equal stamps are allowed and only a decrease is refused. The end line also passes through
    // this check before its name is looked at.
    if (micros < last) {
      line.fail("time stamp goes backwards (" + std::to_string(micros) + " after " +
                std::to_string(last) + ")");
    }
    last = micros;
    const std::string name = line.text("event");
    if (name == kEndName) {
      ended = true;
      continue;
    }
    const std::optional<RecordedEventKind> kind = kindOf(name);
    if (!kind) line.fail("unknown event \"" + name + "\"");
    // "redacted" is read for any kind, though recordingText writes it only when it is true.
    RecordedEvent event{*kind, micros, {}, {}, line.flag("redacted")};
    if (carriesBytes(*kind)) event.bytes = line.hex("hex");
    if (carriesText(*kind)) event.text = line.text("text");
    recording.events.push_back(std::move(event));
  }
  if (number == 0) throw RecordingError(1, "empty file, not a z3mq recording");
  if (!ended)
    throw RecordingError(number, "truncated: the recording stops here, without its end line");
  return recording;
}

}  // namespace z3mq
