#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace z3mq {

// The bytes the framer still holds, addressed by stream offset, with a running checksum so that
// the checksum of any frame among them costs the same whatever its length.
class HeldBytes {
 public:
  HeldBytes();

  void push(std::uint8_t byte);
  // Forgets the bytes before `offset` (when that is worth a copy).
  void forgetBefore(std::uint64_t offset);

  std::uint64_t end() const { return base_ + bytes_.size(); }
  std::uint8_t at(std::uint64_t offset) const { return bytes_[offset - base_]; }
  std::span<const std::uint8_t> span(std::uint64_t from, std::uint64_t to) const {
    return std::span(bytes_).subspan(from - base_, to - from);
  }

  // The CRC-16/MODBUS of the frame held in [from, to), with its checksum field taken as zero.
  std::uint16_t frameChecksum(std::uint64_t from, std::uint64_t to) const;

 private:
  std::uint64_t base_ = 0;  // offset of bytes_[0]
  std::vector<std::uint8_t> bytes_;
  // registers_[i]: the CRC register after bytes_[0..i), from an arbitrary origin.
  std::vector<std::uint16_t> registers_;
};

}  // namespace z3mq
