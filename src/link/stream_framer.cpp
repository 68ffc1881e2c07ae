/*
 * Each byte goes through a fixed series of steps: ageing out readings too long to hold, ending
 * reports and legacy packets at their end bytes, reading length fields, running the end checks
 * that fall on this byte, and opening candidates at start sequences. Candidates sit in a deque
 * indexed by serial. The side queues refer to them by serial, and find() skips entries whose
 * candidate is gone. After each byte, settle() judges the front candidate again and again,
 * delivering or dropping it until it must wait, then moves consumed_ forward and forgets the bytes
 * before it. completeByRank_ counts live complete readings per rank, so judge() can see whether a
 * better one exists without a scan.
 */
#include "link/stream_framer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "link/aux_report.h"

namespace z3mq {

namespace {

// Legacy packet: N at 2-3, command at 4, sub-code at 5; N + 7 bytes; none shorter than 7.
constexpr std::uint64_t kLegacyLengthHigh = 3;
constexpr std::uint64_t kLegacySubCode = 5;
// Legacy size is N plus this: for N = 16, 23 bytes.
constexpr std::uint64_t kLegacyOverhead = 7;
// A 03 04 closer than this to a legacy start cannot end that packet.
constexpr std::uint64_t kLegacyShortest = 7;
// The menu answer, 69 FF: 18 bytes whatever N says.
constexpr std::uint8_t kMenuCommand = 0x69;
constexpr std::uint8_t kMenuSubCode = 0xFF;
constexpr std::uint64_t kMenuAnswerSize = 18;
// Framed answer: length (low 16 bits) at 7-8, checksum at 11-12, 13 header bytes.
constexpr std::uint64_t kFrameLengthHigh = 8;
constexpr std::uint64_t kFrameChecksum = 11;
constexpr std::uint64_t kFrameHeader = 13;
// The four fixed start bytes plus the 01 or 02 after them.
constexpr std::uint64_t kFrameStartSize = 5;
// A report's layout shows in its first bytes: two size fields of up to 6 characters and their
// separators, the marker, the other info.
constexpr std::uint64_t kReportLayoutSpan = 24;
// The furthest offset readHeaders reads, which bounds how far back it walks.
constexpr std::uint64_t kLongestHeader = kFrameLengthHigh;

constexpr std::array<std::uint8_t, 4> kFrameStart{0x1B, 0x1B, 0x45, 0x02};

// Bytes below 0x20 except 1F, and 7F: such a byte ends an open report without a reading.
bool isControl(std::uint8_t byte) {
  return (byte < 0x20 && byte != 0x1F) || byte == 0x7F;
}

// An empty string passes, since all_of holds on an empty range.
bool isNumber(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A report checks out when it has the field layout and its sizes are numbers.
bool laidOut(std::span<const std::uint8_t> head) {
  const std::optional<AuxReport> report = parseAuxReport(head);
  return report && isNumber(report->hSize) && isNumber(report->vSize);
}

}  // namespace

// Byte by byte, so how the reads are split never changes the output.
std::vector<Message> StreamFramer::feed(std::span<const std::uint8_t> bytes) {
  std::vector<Message> out;
  for (const std::uint8_t byte : bytes) push(byte, out);
  return out;
}

std::vector<Message> StreamFramer::silence() {
  std::vector<Message> out;
  // Every candidate that started before now counts as cut by this silence, so none of their
  // pending readings can hold back a delivery any longer.
  lastSilence_ = held_.end();
  settle(out);
  return out;
}

void StreamFramer::reset() {
  *this = StreamFramer();
}

void StreamFramer::push(std::uint8_t byte, std::vector<Message>& out) {
  // The offset of the new byte; everything after this works in these absolute offsets.
  const std::uint64_t at = held_.end();
  held_.push(byte);
  // Ageing runs first, so no step below extends a reading past kCapacity.
  age(at);
  endReports(byte);
  // The 03 must still be held, not consumed; the closing pair ends at at + 1.
  if (byte == 0x04 && at > consumed_ && held_.at(at - 1) == 0x03) endAtTrailer(at + 1);
  readHeaders(at);
  runChecks(at);
  startCandidates(at);
  // Last, so the verdicts see every change this byte made.
  settle(out);
}

// A byte that would make an open-ended reading longer than the buffer ends it unfinished.
void StreamFramer::age(std::uint64_t at) {
  if (at < kCapacity) return;
  // With kCapacity 13000 and at 13000, oldest is 0: a reading from offset 0 would now be 13001
  // bytes long.
  const std::uint64_t oldest = at - kCapacity;
  for (auto* queue : {&openReports_, &awaitingTrailer_, &awaitingMenuTrailer_}) {
    while (!queue->empty() && queue->front().start <= oldest) {
      if (Candidate* c = find(queue->front().serial)) {
        // Only the open-ended reading is given up; the candidate survives if it is complete or
        // still has a length check pending.
        c->openEnded = false;
        giveUpIfDone(*c);
      }
      queue->pop_front();
    }
  }
}

void StreamFramer::endReports(std::uint8_t byte) {
  // Nothing to do unless a report is open and the byte is 00 or a control byte.
  if (openReports_.empty() || (byte != 0x00 && !isControl(byte))) return;
  const std::uint64_t end = held_.end();
  for (const Waiting& report : openReports_) {
    Candidate* c = find(report.serial);
    if (c == nullptr || !c->alive) continue;
    c->openEnded = false;
    if (byte == 0x00) {
      // Only up to the first 24 bytes are parsed for the layout.
      const auto head = held_.span(c->start, std::min(end, c->start + kReportLayoutSpan));
      // The report ends at its 00, consistent only when its layout checks out.
      completeReading(*c, end, laidOut(head));
    } else {
      giveUpIfDone(*c);
    }
  }
  // One byte ends every open report alike.
  openReports_.clear();
}

void StreamFramer::endAtTrailer(std::uint64_t end) {
  // Starts are in order, so the loop stops at the first one too recent for this trailer.
  while (!awaitingTrailer_.empty() && awaitingTrailer_.front().start + kLegacyShortest <= end) {
    Candidate* c = find(awaitingTrailer_.front().serial);
    awaitingTrailer_.pop_front();
    if (c == nullptr || !c->alive || !c->openEnded) continue;
    // A menu answer needs 18 bytes, so an earlier trailer moves it to wait for one at or after its
    // 18th byte.
    if (c->menu && end < c->start + kMenuAnswerSize) {
      awaitingMenuTrailer_.push_back({c->start, c->serial});
      continue;
    }
    c->openEnded = false;
    // Ending at a trailer alone gives an inconsistent reading; only a length check can give a
    // consistent one.
    completeReading(*c, end, false);
  }
  while (!awaitingMenuTrailer_.empty() &&
         awaitingMenuTrailer_.front().start + kMenuAnswerSize <= end) {
    Candidate* c = find(awaitingMenuTrailer_.front().serial);
    awaitingMenuTrailer_.pop_front();
    if (c == nullptr || !c->alive || !c->openEnded) continue;
    c->openEnded = false;
    completeReading(*c, end, false);
  }
}

// The length and kind fields of the candidates that started in the last few bytes.
void StreamFramer::readHeaders(std::uint64_t at) {
  // Walks back from the newest candidate while start + 8 >= at; only those can have a header byte
  // at this offset.
  for (auto it = candidates_.rbegin(); it != candidates_.rend() && it->start + kLongestHeader >= at;
       ++it) {
    Candidate& c = *it;
    if (!c.alive) continue;
    const std::uint64_t offset = at - c.start;
    if (c.kind == MessageKind::Legacy && offset == kLegacyLengthHigh) {
      // Little-endian: low 0x10, high 0x00 gives 16 + 7 = 23, so the check is set for the offset
      // start + 22.
      const std::uint64_t size = held_.at(at - 1) + 256u * held_.at(at) + kLegacyOverhead;
      c.lengthUnknown = false;
      // A size too large to hold gets no check, yet the length counts as known.
      if (size <= kCapacity) {
        c.consistentEnd = c.start + size;
        schedule({c.consistentEnd - 1, c.serial});
      }
    } else if (c.kind == MessageKind::Legacy && offset == kLegacySubCode) {
      c.menu = held_.at(at - 1) == kMenuCommand && held_.at(at) == kMenuSubCode;
      // A second check at offset 18, unless the stated length already ends there.
      if (c.menu && c.consistentEnd != c.start + kMenuAnswerSize) {
        c.menuEnd = c.start + kMenuAnswerSize;
        schedule({c.menuEnd - 1, c.serial});
      }
    } else if (c.kind == MessageKind::Framed && offset == kFrameLengthHigh) {
      const std::uint64_t size = held_.at(at - 1) + 256u * held_.at(at) + kFrameHeader;
      c.lengthUnknown = false;
      if (size <= kCapacity) {
        c.consistentEnd = c.start + size;
        schedule({c.consistentEnd - 1, c.serial});
      }
      // A frame has no other ending, so an oversized length leaves nothing pending and gives it
      // up.
      giveUpIfDone(c);
    }
  }
}

// The readings whose last byte is the one at `at`.
void StreamFramer::runChecks(std::uint64_t at) {
  const std::uint64_t end = at + 1;
  // Whether this byte and the one before it are 03 04.
  const bool trailer = at > consumed_ && held_.at(at - 1) == 0x03 && held_.at(at) == 0x04;
  for (std::optional<Check> check; (check = nextCheck(at));) {
    Candidate* c = find(check->second);
    if (c == nullptr || !c->alive) continue;
    // A reading settled before its end (the other of a menu answer's two) has nothing to check.
    if (c->consistentEnd != end && c->menuEnd != end) continue;
    if (c->kind == MessageKind::Framed) {
      // A frame has a single check, so nothing of it stays pending.
      c->consistentEnd = 0;
      const unsigned stated =
          held_.at(c->start + kFrameChecksum) + 256u * held_.at(c->start + kFrameChecksum + 1);
      // Consistent when the computed checksum matches the little-endian value at offsets 11–12.
      completeReading(*c, end, held_.frameChecksum(c->start, end) == stated);
      continue;
    }
    // Clear only the end that fell on this byte; the other of a menu answer's two may still be
    // due.
    if (c->consistentEnd == end) c->consistentEnd = 0;
    if (c->menuEnd == end) c->menuEnd = 0;
    // A legacy packet is consistent at its stated or menu end only if it closes with 03 04 there.
    if (trailer) {
      completeReading(*c, end, true);
    } else {
      giveUpIfDone(*c);
    }
  }
}

// Checks mostly come in order (a run of starts with the same length), so those go to a queue
// and only the others to a heap.
void StreamFramer::schedule(Check check) {
  // Appended while the offsets do not decrease; any earlier one goes to the heap.
  if (inOrder_.empty() || inOrder_.back().first <= check.first) {
    inOrder_.push_back(check);
  } else {
    outOfOrder_.push(check);
  }
}

std::optional<StreamFramer::Check> StreamFramer::nextCheck(std::uint64_t at) {
  const bool queued = !inOrder_.empty() && inOrder_.front().first <= at;
  const bool heaped = !outOfOrder_.empty() && outOfOrder_.top().first <= at;
  // The smaller due offset of the two sources wins, the queue on a tie; nothing is returned when
  // neither is due.
  if (queued && (!heaped || inOrder_.front().first <= outOfOrder_.top().first)) {
    const Check check = inOrder_.front();
    inOrder_.pop_front();
    return check;
  }
  if (!heaped) return std::nullopt;
  const Check check = outOfOrder_.top();
  outOfOrder_.pop();
  return check;
}

void StreamFramer::startCandidates(std::uint64_t at) {
  // Both bytes of a pair must still be held and unconsumed.
  if (at <= consumed_) return;
  const std::uint8_t byte = held_.at(at);
  const std::uint8_t before = held_.at(at - 1);
  Candidate c;
  // Serials are contiguous from firstSerial_, so the new one follows the back.
  c.serial = firstSerial_ + candidates_.size();
  if (before == 0x01 && byte == 0x02) {
    c.start = at - 1;
    c.kind = MessageKind::Legacy;
    c.openEnded = true;
    c.lengthUnknown = true;
    awaitingTrailer_.push_back({c.start, c.serial});
  } else if (before == 0x37 && byte == 0x59) {
    c.start = at - 1;
    c.kind = MessageKind::AuxReport;
    c.openEnded = true;
    openReports_.push_back({c.start, c.serial});
  } else if ((byte == 0x01 || byte == 0x02) && at >= consumed_ + kFrameStartSize - 1 &&
             std::equal(kFrameStart.begin(), kFrameStart.end(), held_.span(at - 4, at).begin())) {
    c.start = at - 4;
    c.kind = MessageKind::Framed;
    // Not open-ended: a frame ends only at its stated length.
    c.lengthUnknown = true;
  } else {
    return;
  }
  candidates_.push_back(c);
}

void StreamFramer::settle(std::vector<Message>& out) {
  for (;;) {
    // Popping dead fronts keeps firstSerial_ in step, so serial-to-index stays valid.
    while (!candidates_.empty() && !candidates_.front().alive) {
      candidates_.pop_front();
      ++firstSerial_;
    }
    if (candidates_.empty()) break;
    Candidate& front = candidates_.front();
    const Verdict verdict = judge(front);
    if (verdict == Verdict::Wait) break;
    if (verdict == Verdict::Drop) {
      kill(front);
    } else {
      deliver(front, out);
    }
  }
  // With no candidate, all is consumed except a trailing partial start; otherwise consumed_ moves
  // up to the front, never back.
  consumed_ = candidates_.empty() ? held_.end() - startCutShort()
                                  : std::max(consumed_, candidates_.front().start);
  held_.forgetBefore(consumed_);
}

StreamFramer::Verdict StreamFramer::judge(const Candidate& front) {
  // Rank is higher for better readings; -1 means none.
  const int own = potential(front);
  const int best = std::max(own, front.complete ? front.rank : -1);
  // A competitor that beat the last front beats this one too if it lies among its bytes.
  if (const Candidate* beater = find(beater_); beater != nullptr && beater->alive &&
                                               beater->complete && beater->rank > best &&
                                               (!front.complete || beater->start < front.end)) {
    return Verdict::Drop;
  }
  if (!front.complete) {
    // An incomplete front gives way once any complete reading ranks above all it could still
    // reach, and waits otherwise.
    for (int rank = own + 1; rank < kRanks; ++rank) {
      if (completeByRank_[static_cast<std::size_t>(rank)] > 0) return Verdict::Drop;
    }
    return Verdict::Wait;
  }
  // The front's pending reading could still beat its complete one.
  if (own > front.rank) return Verdict::Wait;
  // The scan resumes where it stopped unless the front or its rank changed.
  if (scanFront_ != front.serial || scanRank_ != front.rank) {
    scanFront_ = front.serial;
    scanRank_ = front.rank;
    scanFrom_ = front.serial + 1;
  }
  for (; scanFrom_ < firstSerial_ + candidates_.size(); ++scanFrom_) {
    const Candidate& c = candidates_[scanFrom_ - firstSerial_];
    // Only candidates that start inside the front's bytes compete with it.
    if (c.start >= front.end) break;
    if (!c.alive) continue;
    if (c.complete && c.rank > front.rank) {
      beater_ = c.serial;
      return Verdict::Drop;
    }
    // A competitor that may still complete better forces a wait.
    if (potential(c) > front.rank) return Verdict::Wait;
  }
  // A start cut short by the end of what is held may yet begin a message that beats this one.
  const std::uint64_t cut = held_.end() - startCutShort();
  // Example: the front spans 100 to 130, the held bytes end at 120 with 1B 1B, so cut is 118:
  // wait, unless a silence came after it or the front already has the best rank.
  if (cut < held_.end() && cut > front.start && cut < front.end && lastSilence_ <= cut &&
      front.rank < kBestRank) {
    return Verdict::Wait;
  }
  return Verdict::Deliver;
}

void StreamFramer::deliver(const Candidate& winner, std::vector<Message>& out) {
  const std::uint64_t start = winner.start;
  const std::uint64_t end = winner.end;
  const auto bytes = held_.span(start, end);
  out.push_back({winner.kind, {bytes.begin(), bytes.end()}});
  // Every candidate that starts before the winner's end, the winner included, loses its bytes.
  for (Candidate& c : candidates_) {
    if (c.start >= end) break;
    kill(c);
  }
  consumed_ = end;
}

void StreamFramer::completeReading(Candidate& c, std::uint64_t end, bool consistent) {
  // A consistent reading settles the candidate: none of its other endings stays pending.
  if (consistent) {
    c.consistentEnd = 0;
    c.menuEnd = 0;
    c.openEnded = false;
  }
  // The rank rises with consistency, and again when no silence came after the start.
  const int rank = rankOf(consistent, lastSilence_ > c.start);
  // Keeps only a strictly better reading; a tie keeps the earlier end.
  if (c.complete && rank <= c.rank) return;
  if (c.complete) --completeByRank_[static_cast<std::size_t>(c.rank)];
  c.complete = true;
  c.end = end;
  c.rank = rank;
  ++completeByRank_[static_cast<std::size_t>(rank)];
}

void StreamFramer::giveUpIfDone(Candidate& c) {
  // Dies once no reading is pending and none was completed.
  if (!c.pending() && !c.complete) kill(c);
}

void StreamFramer::kill(Candidate& c) {
  // Idempotent; a complete reading is removed from the counts once.
  if (!c.alive) return;
  c.alive = false;
  if (c.complete) --completeByRank_[static_cast<std::size_t>(c.rank)];
}

Candidate* StreamFramer::find(std::uint64_t serial) {
  // Serials of popped candidates or not yet made give nullptr, so stale queue entries are skipped.
  if (serial < firstSerial_ || serial - firstSerial_ >= candidates_.size()) return nullptr;
  return &candidates_[serial - firstSerial_];
}

// The best rank a pending reading of c may still reach: none once a silence has cut it.
int StreamFramer::potential(const Candidate& c) const {
  // -1 when nothing is pending or a silence came after the start.
  if (!c.pending() || lastSilence_ > c.start) return -1;
  return c.mayYetBeConsistent() ? kBestRank : rankOf(false, false);
}

// How many of the last bytes, not yet consumed, begin a start sequence and no more.
std::size_t StreamFramer::startCutShort() const {
  // Returns the longest tail that is a prefix of the four fixed frame bytes, within the unconsumed
  // bytes. For example, a tail of 1B 1B 45 gives 3. A lone 01 or 37 gives 1, as the first byte of
  // a legacy or report pair.
  const std::uint64_t end = held_.end();
  const std::uint64_t longest = std::min<std::uint64_t>(kFrameStart.size(), end - consumed_);
  for (std::uint64_t n = longest; n > 0; --n) {
    const auto tail = held_.span(end - n, end);
    if (std::equal(tail.begin(), tail.end(), kFrameStart.begin())) return n;
    if (n == 1 && (tail[0] == 0x01 || tail[0] == 0x37)) return 1;
  }
  return 0;
}

}  // namespace z3mq
