/*
 * Keeps the messages a simulated printer sends, ordered by due time, and applies the configured
 * faults to them. schedule() overstates the length field of legacy packets and puts garbage in
 * front, either joined to the message or as a separate noise entry that goes out a pause earlier.
 * takeDue() pops every entry that is due, counts the real messages toward vanishing, then joins
 * and cuts them into writes. Once vanished, new messages are dropped and nothing is due.
 */
#include "sim/output_queue.h"

#include <algorithm>

namespace z3mq {

namespace {

// A legacy packet whose length field says more than its body holds.
void overstateLegacyLength(std::vector<std::uint8_t>& message, std::uint16_t extra) {
  // Only packets that start 01 02 and have the four header bytes are touched; the length is
  // little-endian in bytes 2 and 3.
  if (extra == 0 || message.size() < 4 || message[0] != 0x01 || message[1] != 0x02) return;
  // The sum wraps at 16 bits: a length of 0xFFFE with extra 3 becomes 1.
  const auto n = static_cast<std::uint16_t>(message[2] + 256u * message[3] + extra);
  message[2] = static_cast<std::uint8_t>(n);
  message[3] = static_cast<std::uint8_t>(n >> 8);
}

}  // namespace

void OutputQueue::schedule(std::vector<std::uint8_t> message, SimTime due) {
  if (vanished_) return;
  overstateLegacyLength(message, faults_.legacyLengthOverstatement);
  if (faults_.garbagePause.count() > 0 && !faults_.garbage.empty()) {
    // The garbage goes out alone at the due time and is marked as noise, so it does not count
    // toward vanishing; the message follows garbagePause later.
    insert(Pending{due, faults_.garbage, true});
    insert(Pending{due + faults_.garbagePause, std::move(message)});
    return;
  }
  // Without a pause the garbage, possibly empty, is prefixed to the message in one entry.
  std::vector<std::uint8_t> bytes = faults_.garbage;
  bytes.insert(bytes.end(), message.begin(), message.end());
  insert(Pending{due, std::move(bytes)});
}

void OutputQueue::insert(Pending pending) {
  // upper_bound places the entry after any others with the same due time, so equal times keep
  // their scheduling order.
  const auto after = std::upper_bound(pending_.begin(), pending_.end(), pending.due,
                                      [](SimTime t, const Pending& p) { return t < p.due; });
  pending_.insert(after, std::move(pending));
}

void OutputQueue::appendShaped(std::vector<std::uint8_t> write, std::vector<SimWrite>& out) const {
  if (faults_.splitSize == 0 || write.size() <= faults_.splitSize) {
    out.push_back(std::move(write));
    return;
  }
  // With splitSize 4, a 10-byte write becomes pieces of 4, 4 and 2 bytes.
  for (std::size_t at = 0; at < write.size(); at += faults_.splitSize) {
    const auto end =
        write.begin() + static_cast<long>(std::min(write.size(), at + faults_.splitSize));
    out.emplace_back(write.begin() + static_cast<long>(at), end);
  }
}

std::vector<SimWrite> OutputQueue::takeDue(SimTime now) {
  std::vector<std::vector<std::uint8_t>> due;
  while (!vanished_ && !pending_.empty() && pending_.front().due <= now) {
    const bool noise = pending_.front().noise;
    due.push_back(std::move(pending_.front().bytes));
    pending_.pop_front();
    // When the count of real messages reaches vanishAfter, everything still pending is dropped and
    // the loop stops.
    if (!noise && faults_.vanishAfter && ++sent_ >= *faults_.vanishAfter) {
      vanished_ = true;
      pending_.clear();
    }
  }
  std::vector<SimWrite> out;
  // Coalescing joins everything taken in this call before splitting, so the pieces can cross
  // message boundaries.
  if (faults_.coalesce && !due.empty()) {
    std::vector<std::uint8_t> joined;
    for (const auto& message : due) joined.insert(joined.end(), message.begin(), message.end());
    appendShaped(std::move(joined), out);
  } else {
    for (auto& message : due) appendShaped(std::move(message), out);
  }
  return out;
}

std::optional<SimTime> OutputQueue::nextDue() const {
  if (vanished_ || pending_.empty()) return std::nullopt;
  return pending_.front().due;
}

}  // namespace z3mq
