/*
 * Continues a CRC-16/MODBUS value byte by byte, with one table lookup per byte.
 */
#include "codec/crc16.h"

namespace z3mq {

std::uint16_t crc16Modbus(std::uint16_t crc, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16ModbusTable[(crc ^ byte) & 0xFF]);
  }
  return crc;
}

}  // namespace z3mq
