#include "link/held_bytes.h"

#include <array>

#include "codec/crc16.h"

namespace z3mq {

namespace {

// Where a frame's checksum field lies, and its header's size.
constexpr std::size_t kChecksumAt = 11;
constexpr std::size_t kHeaderSize = 13;
// Dropping held bytes costs a copy of the rest; it is done once this many may go.
constexpr std::size_t kForgetInBulk = 4096;

std::uint16_t step(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>((crc >> 8) ^ kCrc16ModbusTable[(crc ^ byte) & 0xFF]);
}

// The register is linear in its state and in the bytes over GF(2): the register over a span is
// the difference of two running registers, once the earlier one is carried over the span's
// length in zero bytes. Carrying over 2^j zero bytes is a 16x16 bit matrix, kept by its columns.
using Matrix = std::array<std::uint16_t, 16>;

std::uint16_t carry(const Matrix& m, std::uint16_t v) {
  std::uint16_t out = 0;
  for (int bit = 0; bit < 16; ++bit) {
    if ((v >> bit & 1) != 0) out ^= m[static_cast<std::size_t>(bit)];
  }
  return out;
}

constexpr int kPowers = 24;

const std::array<Matrix, kPowers>& zeroRuns() {
  static const std::array<Matrix, kPowers> powers = [] {
    std::array<Matrix, kPowers> p{};
    for (int bit = 0; bit < 16; ++bit) {
      p[0][static_cast<std::size_t>(bit)] = step(static_cast<std::uint16_t>(1u << bit), 0);
    }
    for (std::size_t j = 1; j < p.size(); ++j) {
      for (std::size_t bit = 0; bit < 16; ++bit) p[j][bit] = carry(p[j - 1], p[j - 1][bit]);
    }
    return p;
  }();
  return powers;
}

// The register state v carried over n zero bytes.
std::uint16_t overZeros(std::uint16_t v, std::uint64_t n) {
  const auto& powers = zeroRuns();
  for (std::size_t j = 0; n != 0 && j < powers.size(); ++j, n >>= 1) {
    if ((n & 1) != 0) v = carry(powers[j], v);
  }
  return v;
}

}  // namespace

HeldBytes::HeldBytes() : registers_{0} {}

void HeldBytes::push(std::uint8_t byte) {
  bytes_.push_back(byte);
  registers_.push_back(step(registers_.back(), byte));
}

void HeldBytes::forgetBefore(std::uint64_t offset) {
  const auto n = static_cast<std::size_t>(offset - base_);
  if (n < kForgetInBulk || n < bytes_.size() / 2) return;
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
  registers_.erase(registers_.begin(), registers_.begin() + static_cast<std::ptrdiff_t>(n));
  base_ = offset;
}

std::uint16_t HeldBytes::frameChecksum(std::uint64_t from, std::uint64_t to) const {
  const std::uint64_t length = to - from;
  const std::uint16_t before = registers_[from - base_];
  const std::uint16_t after = registers_[to - base_];
  // The checksum field counts as zero: take out what its two bytes added.
  const std::uint16_t field = step(step(0, at(from + kChecksumAt)), at(from + kChecksumAt + 1));
  return static_cast<std::uint16_t>(overZeros(kCrc16ModbusInit ^ before, length) ^ after ^
                                    overZeros(field, length - kHeaderSize));
}

}  // namespace z3mq
