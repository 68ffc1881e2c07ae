#include "link/stream_framer.h"

#include <algorithm>
#include <utility>

namespace z3mq {

namespace {

using Fate = CandidateScan::Fate;

constexpr std::size_t kLongestStart = 5;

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
  if (fresh_) {
    std::vector<Found> fresh;
    fresh_->push(byte, fresh);
    if (!fresh.empty()) {
      overtake(std::move(fresh), out);
      return;
    }
  }
  settle(out);
}

void StreamFramer::settle(std::vector<Found>& out) {
  while (!held_.empty()) {
    if (fresh_ && staleBytes_ == 0) {
      adoptFresh();
      continue;
    }
    const CandidateScan scan = judgeFront();
    std::size_t inside = 0;
    switch (scan.fate) {
      case Fate::NotAStart:
      case Fate::Impossible:
        dropFront();
        break;
      case Fate::StartCut:
      case Fate::Waiting:
        return;
      case Fate::Complete:
        // A stale candidate must end consistently; any other that ends inconsistently yields to
        // a consistent message inside it.
        if (!scan.consistent && (fresh_ || consistentStartIn(1, scan.size, inside))) {
          dropFront();
        } else {
          deliverFront(scan.kind, scan.size, out);
        }
        break;
    }
  }
}

void StreamFramer::quiet(std::vector<Found>& out) {
  if (fresh_) {
    std::vector<Found> fresh;
    fresh_->quiet(fresh);
    if (!fresh.empty()) {
      overtake(std::move(fresh), out);
      return;
    }
  }
  const bool wasStale = fresh_ != nullptr;
  for (;;) {
    settle(out);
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
// inside it proves it a false start, unless it is a legacy packet that ends at its first 03 04
// before that message; a legacy packet that ends with 03 04 is complete, its N overstated.
// False when it may still complete: it stays, stale.
bool StreamFramer::resolveAtSilence(const CandidateScan& scan, std::vector<Found>& out) {
  const bool legacy = scan.fate == Fate::Waiting && scan.kind == MessageKind::Legacy;
  std::size_t inside = 0;
  if (consistentStartIn(1, held_.size(), inside)) {
    const std::size_t firstEnd = progress_.firstEnd;
    std::size_t earlier = 0;
    if (legacy && firstEnd != 0 && firstEnd <= inside && !consistentStartIn(1, firstEnd, earlier)) {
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

// The fresh framing completed a message before the stale candidate did: what came before the
// silence is searched again up to that message's start, and the messages found wholly there are
// kept; then the fresh framing carries on.
void StreamFramer::overtake(std::vector<Found> fresh, std::vector<Found>& out) {
  const std::size_t limit = fresh.front().start - base_;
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
  adoptFresh();
  for (Found& f : fresh) out.push_back(std::move(f));
}

void StreamFramer::adoptFresh() {
  std::unique_ptr<StreamFramer> fresh = std::move(fresh_);
  *this = std::move(*fresh);
}

CandidateScan StreamFramer::judgeFront() {
  return judgeCandidate(held_, kCapacity, progress_);
}

// Whether a candidate starting at an offset in [from, to) is already complete and consistent;
// `at` is the first such offset.
bool StreamFramer::consistentStartIn(std::size_t from, std::size_t to, std::size_t& at) const {
  const std::span<const std::uint8_t> held(held_);
  for (at = from; at < to; ++at) {
    const CandidateScan scan = judgeCandidate(held.subspan(at), kCapacity);
    if (scan.fate == Fate::Complete && scan.consistent) return true;
  }
  return false;
}

void StreamFramer::deliverFront(MessageKind kind, std::size_t size, std::vector<Found>& out) {
  const auto end = held_.begin() + static_cast<std::ptrdiff_t>(size);
  out.push_back({{kind, {held_.begin(), end}}, base_});
  held_.erase(held_.begin(), end);
  base_ += size;
  progress_ = {};
  if (!fresh_) return;
  if (size < staleBytes_) {
    staleBytes_ -= size;
    return;
  }
  // The stale message took bytes that the fresh framing had: what is left is framed again.
  fresh_.reset();
  staleBytes_ = 0;
  std::vector<std::uint8_t> rest = std::move(held_);
  held_.clear();
  for (const std::uint8_t byte : rest) push(byte, out);
}

void StreamFramer::dropFront() {
  held_.erase(held_.begin());
  ++base_;
  progress_ = {};
  if (fresh_) --staleBytes_;
}

}  // namespace z3mq
