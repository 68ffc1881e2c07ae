/*
 * Judges whether the bytes from one start sequence onward form a complete message, may still
 * become one, or cannot, for three kinds of message. judgeCandidate matches the bytes against the
 * start table and rejects candidates already beyond the capacity. It then hands off to that kind's
 * reader. The report and legacy readers keep a CandidateProgress across calls, so each call scans
 * only bytes not yet examined. The caller must therefore pass the same progress object with the
 * same growing byte sequence. The two-argument overload starts afresh each time.
 */
#include "link/candidate.h"

#include <algorithm>
#include <array>

#include "codec/crc16.h"
#include "link/aux_report.h"

namespace z3mq {

namespace {

using Fate = CandidateScan::Fate;

struct StartSequence {
  MessageKind kind;
  std::array<std::uint8_t, 5> bytes;
  std::size_t size;
};

// The two framed starts differ only in their fifth byte, so once enough bytes are in, at most one
// entry matches fully.
constexpr std::array<StartSequence, 4> kStarts{{
    {MessageKind::Legacy, {0x01, 0x02}, 2},
    {MessageKind::AuxReport, {0x37, 0x59}, 2},
    {MessageKind::Framed, {0x1B, 0x1B, 0x45, 0x02, 0x01}, 5},
    {MessageKind::Framed, {0x1B, 0x1B, 0x45, 0x02, 0x02}, 5},
}};

// A frame: its payload's length (low 16 bits) at 7-8, its checksum at 11-12, 13 header bytes.
constexpr std::size_t kFrameLengthLow = 7;
constexpr std::size_t kFrameLengthHigh = 8;
constexpr std::size_t kFrameChecksum = 11;
constexpr std::size_t kFrameHeaderSize = 13;
// A legacy packet: N at 2-3, command at 4, sub-code at 5; N + 7 bytes, of which 5 come first.
constexpr std::size_t kLegacyLengthLow = 2;
constexpr std::size_t kLegacyCommand = 4;
constexpr std::size_t kLegacySubCode = 5;
constexpr std::size_t kLegacyOverhead = 7;
constexpr std::size_t kLegacyShortest = 7;
// 69 FF: the menu block response, 18 bytes.
constexpr std::uint8_t kMenuCommand = 0x69;
constexpr std::uint8_t kMenuSubCode = 0xFF;
constexpr std::size_t kMenuResponseSize = 18;
constexpr std::uint8_t kFieldSeparator = 0x1F;
constexpr std::uint8_t kDelete = 0x7F;

// Little-endian: bytes 0x10 0x02 give 16 + 2 * 256 = 528.
std::size_t littleEndian16(std::span<const std::uint8_t> bytes, std::size_t low) {
  return bytes[low] + 256u * bytes[low + 1];
}

// Ends shorter than the shortest legacy packet, or beyond the bytes held, are never trailers.
bool trailerEndsAt(std::span<const std::uint8_t> bytes, std::size_t end) {
  return end >= kLegacyShortest && end <= bytes.size() && bytes[end - 2] == 0x03 &&
         bytes[end - 1] == 0x04;
}

CandidateScan complete(MessageKind kind, std::size_t size, bool consistent) {
  return {Fate::Complete, kind, size, consistent};
}

// expectedSize stays 0 when the reader cannot yet tell how many bytes it needs.
CandidateScan waiting(MessageKind kind, std::size_t expectedSize = 0) {
  CandidateScan scan{Fate::Waiting, kind, 0, false};
  scan.expectedSize = expectedSize;
  return scan;
}

CandidateScan impossible(MessageKind kind) {
  return {Fate::Impossible, kind, 0, false};
}

CandidateScan framed(std::span<const std::uint8_t> bytes, std::size_t capacity) {
  constexpr MessageKind kind = MessageKind::Framed;
  // Waits until both length bytes are in, that is at least 9 bytes. Length bytes 05 00 give a size
  // of 13 + 5 = 18.
  if (bytes.size() <= kFrameLengthHigh) return waiting(kind);
  const std::size_t size = kFrameHeaderSize + littleEndian16(bytes, kFrameLengthLow);
  if (size > capacity) return impossible(kind);
  if (bytes.size() < size) return waiting(kind, size);
  // The checksum is computed with its own field taken as zero.
  constexpr std::array<std::uint8_t, 2> zero{};
  // The CRC runs over bytes 0-10, then two zero bytes in place of the checksum at 11-12, then the
  // payload from 13 on. A mismatch still completes the frame, only inconsistently.
  std::uint16_t crc = crc16Modbus(bytes.first(kFrameChecksum));
  crc = crc16Modbus(crc, zero);
  crc = crc16Modbus(crc, bytes.subspan(kFrameHeaderSize, size - kFrameHeaderSize));
  return complete(kind, size, littleEndian16(bytes, kFrameChecksum) == crc);
}

CandidateScan report(std::span<const std::uint8_t> bytes, CandidateProgress& progress) {
  constexpr MessageKind kind = MessageKind::AuxReport;
  // Resumes at the first unexamined byte (never before 2, past the start) and stops at the first
  // 00, which the report includes. A control byte met before it marks the candidate impossible for
  // good, since the flag stays in progress.
  for (std::size_t i = std::max<std::size_t>(progress.examined, 2);
       i < bytes.size() && progress.firstEnd == 0; ++i) {
    const std::uint8_t byte = bytes[i];
    if (byte == 0x00) {
      progress.firstEnd = i + 1;
    } else if ((byte < 0x20 && byte != kFieldSeparator) || byte == kDelete) {
      progress.control = true;
    }
  }
  progress.examined = bytes.size();
  if (progress.control) return impossible(kind);
  if (progress.firstEnd == 0) return waiting(kind);
  // A report start inside, whose report has the field layout, among the sizes (numbers) or in a
  // report without the layout: noise came before that report.
  const auto report = bytes.first(progress.firstEnd);
  constexpr std::array<std::uint8_t, 3> marker{kFieldSeparator, 0x31, kFieldSeparator};
  // std::search yields the report's end when the marker is absent, so then every embedded start
  // counts as among the sizes.
  const auto sizesEnd = static_cast<std::size_t>(
      std::search(report.begin(), report.end(), marker.begin(), marker.end()) - report.begin());
  const bool laidOut = parseAuxReport(report).has_value();
  // Starts at 2 so that the candidate's own 37 59 is not counted.
  for (std::size_t at = 2; at + 1 < report.size(); ++at) {
    if (report[at] == 0x37 && report[at + 1] == 0x59 && (at < sizesEnd || !laidOut) &&
        parseAuxReport(report.subspan(at))) {
      return impossible(kind);
    }
  }
  return complete(kind, progress.firstEnd, true);
}

CandidateScan legacy(std::span<const std::uint8_t> bytes, std::size_t capacity,
                     CandidateProgress& progress) {
  constexpr MessageKind kind = MessageKind::Legacy;
  const std::size_t n = bytes.size();
  if (n < kLegacyShortest) return waiting(kind);
  // N from bytes 2-3 plus 7: N = 11 declares 18 bytes.
  const std::size_t declared = littleEndian16(bytes, kLegacyLengthLow) + kLegacyOverhead;
  const bool declaredFits = declared <= capacity;
  if (declaredFits && trailerEndsAt(bytes, declared)) return complete(kind, declared, true);
  const bool menu = bytes[kLegacyCommand] == kMenuCommand && bytes[kLegacySubCode] == kMenuSubCode;
  const bool declaredPending = declaredFits && n < declared;
  // The menu answer completes at 18 bytes whatever N says, unless N declares a longer packet still
  // arriving, which gets its chance first.
  if (menu && trailerEndsAt(bytes, kMenuResponseSize) &&
      !(declaredPending && declared > kMenuResponseSize)) {
    return complete(kind, kMenuResponseSize, true);
  }
  // Before 18 bytes are in, waits for the larger of 18 and a pending declared size, flagged so the
  // framer knows a menu block is awaited.
  if (menu && n < kMenuResponseSize) {
    CandidateScan scan =
        waiting(kind, declaredPending ? std::max(declared, kMenuResponseSize) : kMenuResponseSize);
    scan.awaitsMenuBlock = true;
    return scan;
  }
  if (declaredPending) return waiting(kind, declared);
  // Only now is the first trailer wanted: looking for it sooner would cost every candidate a
  // pass over what it holds.
  for (std::size_t end = std::max(progress.examined + 1, kLegacyShortest);
       end <= n && progress.firstEnd == 0; ++end) {
    // Reached when the declared size exceeds the capacity or its end carries no trailer. The first
    // 03 04 then ends the packet inconsistently.
    if (trailerEndsAt(bytes, end)) progress.firstEnd = end;
  }
  progress.examined = n;
  if (progress.firstEnd != 0) return complete(kind, progress.firstEnd, false);
  return waiting(kind);
}

}  // namespace

// The legacy fallback's scan from scratch; 0 when no trailer ends anywhere in the bytes.
std::size_t legacyFirstTrailerEnd(std::span<const std::uint8_t> bytes) {
  for (std::size_t end = kLegacyShortest; end <= bytes.size(); ++end) {
    if (trailerEndsAt(bytes, end)) return end;
  }
  return 0;
}

CandidateScan judgeCandidate(std::span<const std::uint8_t> bytes, std::size_t capacity,
                             CandidateProgress& progress) {
  const StartSequence* start = nullptr;
  bool partial = false;
  // Every entry is tried. partial records that the bytes and some start agree as far as both go,
  // while start is set only once a whole start is in.
  for (const StartSequence& s : kStarts) {
    const std::size_t n = std::min(bytes.size(), s.size);
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n),
                    s.bytes.begin())) {
      continue;
    }
    if (bytes.size() >= s.size) start = &s;
    partial = true;
  }
  // An empty span agrees with every start, so it gives StartCut, not NotAStart.
  if (start == nullptr) return {partial ? Fate::StartCut : Fate::NotAStart};
  // Bytes already beyond the capacity make the candidate impossible before any reader runs.
  if (bytes.size() > capacity) return impossible(start->kind);
  switch (start->kind) {
    case MessageKind::Framed:
      return framed(bytes, capacity);
    case MessageKind::AuxReport:
      return report(bytes, progress);
    case MessageKind::Legacy:
      return legacy(bytes, capacity, progress);
  }
  // Reached only for a kind outside the three cases; returns a default-constructed scan.
  return {};
}

CandidateScan judgeCandidate(std::span<const std::uint8_t> bytes, std::size_t capacity) {
  CandidateProgress progress;
  return judgeCandidate(bytes, capacity, progress);
}

}  // namespace z3mq
