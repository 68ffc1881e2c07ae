#pragma once

#include <cstdint>
#include <string_view>

namespace z3mq {

// A value that failed one of the window's checks: the window's own message, and the field it is
// about (its group box and label on the page) with the range it must lie in.
struct FieldCheckFailure {
  std::string_view message;
  std::string_view group;
  std::string_view label;
  std::int32_t low;
  std::int32_t high;
  std::string_view unit;  // "mm", "characters", or "" for a plain number
};

}  // namespace z3mq
