#include "link/stream_framer.h"

#include <algorithm>
#include <utility>

namespace z3mq {

namespace {

using Fate = CandidateScan::Fate;

constexpr std::size_t kLongestStart = 5;
// A frame's bytes up to its length's high byte.
constexpr std::size_t kFrameLengthKnown = 9;

bool endsWithTrailer(const std::vector<std::uint8_t>& bytes) {
  const std::size_t n = bytes.size();
  return n >= 7 && bytes[n - 2] == 0x03 && bytes[n - 1] == 0x04;
}

}  // namespace

StreamFramer::StreamFramer() = default;
StreamFramer::~StreamFramer() = default;
StreamFramer::StreamFramer(StreamFramer&&) noexcept = default;
StreamFramer& StreamFramer::operator=(StreamFramer&&) noexcept = default;

std::vector<Message> StreamFramer::feed(std::span<const std::uint8_t> bytes) {
  std::vector<Found> found;
  for (const std::uint8_t byte : bytes) push(byte, found);
  return messagesOf(std::move(found));
}

std::vector<Message> StreamFramer::silence() {
  std::vector<Found> found;
  quiet(found);
  return messagesOf(std::move(found));
}

std::vector<Message> StreamFramer::messagesOf(std::vector<Found> found) {
  std::vector<Message> messages;
  messages.reserve(found.size());
  for (Found& f : found) messages.push_back(std::move(f.message));
  return messages;
}

void StreamFramer::reset() {
  *this = StreamFramer();
}

bool StreamFramer::gathering() const {
  if (held_.empty()) return false;
  const std::span<const std::uint8_t> start(held_.data(), std::min(held_.size(), kLongestStart));
  return judgeCandidate(start, kCapacity).fate != Fate::StartCut;
}

void StreamFramer::push(std::uint8_t byte, std::vector<Found>& out) {
  held_.push_back(byte);
  if (fresh_) fresh_->push(byte, freshFound_);
  settle(out);
}

void StreamFramer::settle(std::vector<Found>& out, bool silenced) {
  while (!held_.empty()) {
    if (fresh_ && staleBytes_ == 0) {
      adoptFresh(out);
      continue;
    }
    const CandidateScan scan = judgeFront();
    switch (scan.fate) {
      case Fate::NotAStart:
      case Fate::Impossible:
        dropFront();
        break;
      case Fate::StartCut:
      case Fate::Waiting:
        // A fresh message wins unless it lies where the stale candidate may yet end
        // consistently; which of them is real shows when that one ends or at a silence.
        if (!freshFound_.empty() &&
            (scan.expectedSize == 0 || freshFound_.front().start >= base_ + scan.expectedSize)) {
          overtake(out);
        }
        return;
      case Fate::Complete: {
        if (scan.consistent) {
          deliverFront(scan.kind, scan.size, out);
          break;
        }
        // A stale candidate must end consistently. Any other that ends inconsistently yields to
        // a consistent message that starts inside it (for a frame, a frame), and waits for one
        // that may still end so, until a silence.
        // Until a candidate inside can have ended, nothing new is to be learnt.
        if (!fresh_ && !silenced && base_ + held_.size() < waitUntil_) return;
        const Inside inside = lookInside(1, scan.size, scan.kind == MessageKind::Framed);
        if (fresh_ || inside.consistent) {
          dropFront();
        } else if (inside.pending && !silenced) {
          waitUntil_ = base_ + inside.pendingEnd;
          return;
        } else {
          deliverFront(scan.kind, scan.size, out);
        }
        break;
      }
    }
  }
}

void StreamFramer::quiet(std::vector<Found>& out) {
  if (fresh_) {
    fresh_->quiet(freshFound_);
    if (!freshFound_.empty()) {
      overtake(out);
      return;
    }
  }
  const bool wasStale = fresh_ != nullptr;
  for (;;) {
    settle(out, true);
    if (held_.empty()) return;
    // The bytes after the silence, now framed alone, have been told of it already.
    if (wasStale && !fresh_) return;
    if (!resolveAtSilence(judgeFront(), out)) break;
  }
  if (!fresh_) {
    fresh_ = std::make_unique<StreamFramer>();
    fresh_->base_ = base_ + held_.size();
    staleBytes_ = held_.size();
  }
}

// What a silence settles about the incomplete candidate at the front: a consistent message
// inside it, or a complete one that ends with the bytes held, proves it a false start, unless
// it is a legacy packet that ends at its first 03 04 before that message; a legacy packet that
// ends with 03 04 is complete, its N overstated. False when it may still complete: it stays,
// stale.
bool StreamFramer::resolveAtSilence(const CandidateScan& scan, std::vector<Found>& out) {
  const bool legacy = scan.fate == Fate::Waiting && scan.kind == MessageKind::Legacy;
  const Inside inside = lookInside(1, held_.size(), false);
  if (inside.consistent || inside.endsHeld) {
    const std::size_t firstEnd = legacyFirstTrailerEnd(held_);
    const std::size_t at = inside.consistent ? inside.at : inside.endsHeldAt;
    if (legacy && firstEnd != 0 && firstEnd <= at && !lookInside(1, firstEnd, false).consistent) {
      deliverFront(MessageKind::Legacy, firstEnd, out);
    } else {
      dropFront();
    }
    return true;
  }
  if (legacy && !scan.awaitsMenuBlock && endsWithTrailer(held_)) {
    deliverFront(MessageKind::Legacy, held_.size(), out);
    return true;
  }
  return false;
}

// The fresh framing completed a message that the stale candidate does not explain: what came
// before the silence is searched again up to that message's start, and the messages found wholly
// there are kept; then the fresh framing carries on.
void StreamFramer::overtake(std::vector<Found>& out) {
  const std::size_t limit = freshFound_.front().start - base_;
  const std::span<const std::uint8_t> before(held_.data(), limit);
  for (std::size_t at = 0; at < staleBytes_;) {
    const CandidateScan scan = judgeCandidate(before.subspan(at), kCapacity);
    if (scan.fate == Fate::Complete) {
      out.push_back({{scan.kind,
                      {before.begin() + static_cast<std::ptrdiff_t>(at),
                       before.begin() + static_cast<std::ptrdiff_t>(at + scan.size)}},
                     base_ + at});
      at += scan.size;
    } else {
      ++at;
    }
  }
  adoptFresh(out);
}

void StreamFramer::adoptFresh(std::vector<Found>& out) {
  std::vector<Found> found = std::move(freshFound_);
  std::unique_ptr<StreamFramer> fresh = std::move(fresh_);
  *this = std::move(*fresh);
  for (Found& f : found) out.push_back(std::move(f));
}

CandidateScan StreamFramer::judgeFront() {
  return judgeCandidate(held_, kCapacity, progress_);
}

// What the candidates starting at an offset in [from, to) of the held bytes say: the first that
// is complete and consistent, and whether one may still end consistently.
StreamFramer::Inside StreamFramer::lookInside(std::size_t from, std::size_t to,
                                              bool framesOnly) const {
  const std::span<const std::uint8_t> held(held_);
  Inside inside;
  for (std::size_t at = from; at < to; ++at) {
    if (framesOnly && held[at] != 0x1B) continue;
    const CandidateScan scan = judgeCandidate(held.subspan(at), kCapacity);
    // A start cut short by the end of what is held may be any kind.
    if (scan.fate == Fate::StartCut) inside.waitFor(held.size() + 1);
    if (framesOnly && scan.kind != MessageKind::Framed) continue;
    if (scan.fate == Fate::Complete && scan.consistent) {
      inside.consistent = true;
      inside.at = at;
      return inside;
    }
    if (scan.fate == Fate::Complete && at + scan.size == held_.size() && !inside.endsHeld) {
      inside.endsHeld = true;
      inside.endsHeldAt = at;
    }
    if (scan.fate == Fate::Waiting && scan.expectedSize != 0) {
      inside.waitFor(at + scan.expectedSize);
    } else if (scan.fate == Fate::Waiting && scan.kind == MessageKind::Framed) {
      // A frame whose length has not come yet may be short enough.
      inside.waitFor(std::max(held.size() + 1, at + kFrameLengthKnown));
    }
  }
  return inside;
}

void StreamFramer::deliverFront(MessageKind kind, std::size_t size, std::vector<Found>& out) {
  const auto end = held_.begin() + static_cast<std::ptrdiff_t>(size);
  out.push_back({{kind, {held_.begin(), end}}, base_});
  held_.erase(held_.begin(), end);
  base_ += size;
  progress_ = {};
  waitUntil_ = 0;
  if (!fresh_) return;
  if (size < staleBytes_) {
    staleBytes_ -= size;
    return;
  }
  // The stale message took bytes that the fresh framing had: what is left is framed again.
  fresh_.reset();
  freshFound_.clear();
  staleBytes_ = 0;
  std::vector<std::uint8_t> rest = std::move(held_);
  held_.clear();
  for (const std::uint8_t byte : rest) push(byte, out);
}

void StreamFramer::dropFront() {
  held_.erase(held_.begin());
  ++base_;
  progress_ = {};
  waitUntil_ = 0;
  if (fresh_) --staleBytes_;
}

}  // namespace z3mq
