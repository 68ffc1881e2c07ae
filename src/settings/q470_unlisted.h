#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framed/codec/frame.h"
#include "framed/codec/print_settings.h"

namespace z3mq {

// A value that a Q470 printing list holds on the printer and that none of its items stands for
// (a code page number the list lacks, a baud rate index past its end). The page shows what it
// always showed; documents and backups carry the value, and the client's write puts it back.
struct UnlistedValue {
  std::uint8_t wire;  // as the write request carries it
  int shown;          // the list's index that stands for it; a different index replaces it
};
// By the list's label ("Codepage", "Baudrate", ...).
using UnlistedValues = std::map<std::string, UnlistedValue, std::less<>>;

// The values of one read answer's lists that no item stands for, given the settings decoded
// from it. Answers without such lists change nothing.
void collectUnlistedValues(const FrameView& answer, const PrintSettings& decoded,
                           UnlistedValues& values);

// The value list `label` still holds while it shows `index`, or nullopt.
std::optional<std::uint8_t> unlistedValue(const UnlistedValues& values, std::string_view label,
                                          int index);

// Puts each value that still holds into the write requests of printSettingsWriteRequests.
void applyUnlistedValues(const UnlistedValues& values, const PrintSettings& settings,
                         std::vector<FramedRequest>& requests);

}  // namespace z3mq
