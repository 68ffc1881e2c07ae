#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/message.h"

namespace z3mq {

// What the bytes from a possible message start on say about that message. Pure.
//
// Starts: legacy packet 01 02; auxiliary report 37 59; framed answer 1B 1B 45 02, then 01 or 02.
// A candidate completes:
//   framed answer     at 13 + byte 7 + 256 * byte 8 bytes (bytes 9 and 10 of the length are not
//                     looked at); consistent when its checksum holds. A length past the buffer
//                     makes it impossible.
//   auxiliary report  at its first 00; it is text, so a control byte other than the field
//                     separator 1F makes it impossible. So does a report start inside it whose
//                     report has the field layout, if it lies among the sizes (numbers) or the
//                     outer report lacks the layout: noise came before that report. Otherwise
//                     consistent.
//   legacy packet     at N + 7 bytes when those end with 03 04 (consistent). A 69 FF response
//                     (the menu block) is 18 bytes whatever N says: consistent when those end with
//                     03 04 and N + 7 is not, waited for while it may still be. Otherwise N is not
//                     trusted: the packet ends at the first 03 04 after its five header bytes,
//                     inconsistent.
// Anything past `capacity` bytes is impossible.
struct CandidateScan {
  // StartCut: the bytes are the beginning of a start sequence and no more.
  enum class Fate { NotAStart, StartCut, Waiting, Complete, Impossible };
  Fate fate = Fate::Waiting;
  MessageKind kind = MessageKind::Legacy;
  std::size_t size = 0;     // when complete
  bool consistent = false;  // when complete
  // A 69 FF response shorter than its menu block: whatever N says, it is not complete yet.
  bool awaitsMenuBlock = false;
  // While waiting: the size at which it would end consistently, when its bytes tell; else 0.
  std::size_t expectedSize = 0;
};

// Judges the candidate at the front of bytes. `progress` carries what earlier calls on the same
// candidate (with fewer bytes) already found, so that growing a candidate costs each byte once;
// start it at zero for a new candidate.
struct CandidateProgress {
  std::size_t examined = 0;
  std::size_t firstEnd = 0;  // legacy: end of the first 03 04; report: end of the first 00
  bool control = false;      // report: a control byte came before its end
};

CandidateScan judgeCandidate(std::span<const std::uint8_t> bytes, std::size_t capacity,
                             CandidateProgress& progress);

// Where a legacy packet's first 03 04 after its five header bytes ends; 0 when it holds none.
std::size_t legacyFirstTrailerEnd(std::span<const std::uint8_t> bytes);

// The same without earlier progress.
CandidateScan judgeCandidate(std::span<const std::uint8_t> bytes, std::size_t capacity);

}  // namespace z3mq
