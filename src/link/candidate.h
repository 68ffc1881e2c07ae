#pragma once

#include <cstddef>
#include <cstdint>

#include "link/message.h"

namespace z3mq {

// One possible message: a start sequence seen in the stream, and what the bytes after it have
// said so far. The framer advances every candidate as bytes arrive; see link/stream_framer.h for
// the rule that picks among them.
//
// Starts: legacy packet 01 02; auxiliary report 37 59; framed answer 1B 1B 45 02, then 01 or 02.
// Readings, each complete at a known end and consistent or not:
//   framed answer     ends at 13 + byte 7 + 256 * byte 8 bytes; consistent when its checksum holds.
//   auxiliary report  ends at its first 00; consistent when it has the field layout and its
//                     sizes are numbers (data-matrix sizes are). A control byte other than the
//                     separator 1F before that ends it: reports are text.
//   legacy packet     consistent when its N + 7 bytes end with 03 04, or, for the menu answer
//                     (69 FF), when its 18 bytes do, whatever N says; inconsistent at its first
//                     03 04 otherwise (for the menu answer, at the first from its 18th byte on).
// A reading past the buffer's capacity is never complete.
struct Candidate {
  // Positions are stream offsets: the number of bytes fed before the one meant.
  std::uint64_t start = 0;
  std::uint64_t serial = 0;  // candidates are numbered as they start
  MessageKind kind = MessageKind::Legacy;
  bool alive = true;

  // The best complete reading so far.
  bool complete = false;
  std::uint64_t end = 0;
  int rank = -1;  // see rankOf()

  // Readings that may still complete. Consistent ones end at known offsets (0: none): a frame's
  // or a legacy packet's stated end, a menu answer's 18th byte; a report may complete
  // consistently until its end; a legacy packet inconsistently until its first trailer.
  std::uint64_t consistentEnd = 0;
  std::uint64_t menuEnd = 0;
  bool openEnded = false;      // a report before its 00, a legacy packet before its trailer
  bool lengthUnknown = false;  // a frame or legacy packet whose length bytes have not come
  bool menu = false;           // legacy: the menu answer, 69 FF

  bool pending() const { return consistentEnd != 0 || menuEnd != 0 || openEnded || lengthUnknown; }
  // Whether a pending reading may still complete consistently.
  bool mayYetBeConsistent() const {
    return consistentEnd != 0 || menuEnd != 0 || lengthUnknown || kind == MessageKind::AuxReport;
  }
};

// Rank of a complete reading: a consistent one beats an inconsistent one, and of two equally
// consistent ones, one that no silence cuts beats one that a silence cuts.
constexpr int rankOf(bool consistent, bool cutBySilence) {
  return (consistent ? 2 : 0) + (cutBySilence ? 0 : 1);
}
inline constexpr int kBestRank = rankOf(true, false);
inline constexpr int kRanks = kBestRank + 1;

}  // namespace z3mq
