#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "codec/text.h"

namespace z3mq {

// A text as the simulated printer sends it. It mostly holds what a host wrote, which fits the
// code page; a text given on its command line that does not fit is sent empty rather than
// altered.
inline std::vector<std::uint8_t> printerBytes(std::string_view utf8) {
  return utf8ToAnsi(utf8).value_or(std::vector<std::uint8_t>{});
}

}  // namespace z3mq
