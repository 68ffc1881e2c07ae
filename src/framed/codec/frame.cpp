/*
 * Builds and takes apart the frames with a 13-byte header. buildFrame lays out the start, link
 * byte, code, length and a zeroed checksum slot, appends the payload, then fills the slot with the
 * CRC of the whole frame. readFrame reads the header fields back and views the payload in the
 * caller's bytes without copying.
 */
#include "framed/codec/frame.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "codec/crc16.h"
#include "framed/codec/payload_bytes.h"

namespace z3mq {
namespace {

// Header offsets: start at 0 to 3, link byte at 4, code at 5 and 6, length at 7 to 10, checksum at
// 11 and 12.
constexpr std::size_t kLinkByteOffset = 4;
constexpr std::size_t kCodeOffset = 5;
constexpr std::size_t kLengthOffset = 7;
constexpr std::size_t kChecksumOffset = 11;

bool startsLikeFrame(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kFrameStart.size() &&
         std::equal(kFrameStart.begin(), kFrameStart.end(), bytes.begin());
}

}  // namespace

std::uint8_t linkByteOf(LinkKind kind) {
  // Any kind other than ActualUsb gets 2.
  return kind == LinkKind::ActualUsb ? 0x01 : 0x02;
}

std::vector<std::uint8_t> buildFrame(LinkKind kind, FramedCode code,
                                     std::span<const std::uint8_t> payload) {
  // The largest payload accepted is 3987 bytes (4000 minus the header); 3988 throws.
  if (payload.size() > kMaxRequestPayload) {
    throw std::length_error("framed request payload of " + std::to_string(payload.size()) +
                            " bytes exceeds the limit of " + std::to_string(kMaxRequestPayload) +
                            " bytes");
  }
  std::vector<std::uint8_t> frame(kFrameStart.begin(), kFrameStart.end());
  frame.reserve(kFrameHeaderSize + payload.size());
  frame.push_back(linkByteOf(kind));
  const auto value = static_cast<std::uint16_t>(code);
  // The code goes big-endian: 0x1234 is sent as 12 34.
  frame.push_back(static_cast<std::uint8_t>(value >> 8));
  frame.push_back(static_cast<std::uint8_t>(value));
  appendLe32(frame, static_cast<std::uint32_t>(payload.size()));
  // Checksum slot: the CRC is computed with these two bytes zero, then written over them low byte
  // first.
  appendLe16(frame, 0);
  frame.insert(frame.end(), payload.begin(), payload.end());
  const std::uint16_t crc = crc16Modbus(frame);
  frame[kChecksumOffset] = static_cast<std::uint8_t>(crc);
  frame[kChecksumOffset + 1] = static_cast<std::uint8_t>(crc >> 8);
  return frame;
}

std::optional<FrameView> readFrame(std::span<const std::uint8_t> frame) {
  if (frame.size() < kFrameHeaderSize || !startsLikeFrame(frame)) return std::nullopt;
  const PayloadReader header(frame);
  const auto code =
      static_cast<std::uint16_t>(header.u8(kCodeOffset) << 8 | header.u8(kCodeOffset + 1));
  const auto rest = frame.subspan(kFrameHeaderSize);
  // A declared length beyond the bytes present is cut: 100 declared with 40 following gives a
  // 40-byte payload.
  const std::size_t length = std::min<std::size_t>(header.le32(kLengthOffset), rest.size());
  return FrameView{header.u8(kLinkByteOffset), FramedCode{code}, rest.first(length)};
}

}  // namespace z3mq
