/*
 * Checks the Black Mark page values against fixed ranges before a write. blackMarkValuesOf turns
 * the settings into numbers, blackMarkFieldFailures walks the kChecks table in order, and the two
 * single-failure functions take its first entry.
 */
#include "framed/codec/black_mark.h"

#include <array>

#include "codec/text.h"

namespace z3mq {
namespace {

// One row: the BlackMarkValues member to test and the failure reported, whose low and high are the
// inclusive range.
struct RangeCheck {
  std::int32_t BlackMarkValues::*value;
  FieldCheckFailure failure;
};

constexpr std::string_view kGroup = "Black Mark";
constexpr std::array kChecks{
    RangeCheck{&BlackMarkValues::lengthMm,
               {"Check the range 50 ~ 500mm", kGroup, "Black Mark Length", 50, 500, "mm"}},
    RangeCheck{&BlackMarkValues::widthMm,
               {"Check the range 3 ~ 30mm", kGroup, "Black Mark Width", 3, 30, "mm"}},
    RangeCheck{&BlackMarkValues::printAfterMm,
               {"Check the range -12 ~ 500mm", kGroup, "Print After Black Mark", -12, 500, "mm"}},
    RangeCheck{&BlackMarkValues::cutAfterMm,
               {"Check the range -23 ~ 500mm", kGroup, "Cut After Black Mark", -23, 500, "mm"}},
    RangeCheck{&BlackMarkValues::level,
               {"Check the level 30 ~ 210", kGroup, "BM Value", 30, 210, ""}},
};

}  // namespace

BlackMarkValues blackMarkValuesOf(const PrintSettings& settings) {
  // The three texts are read like atoi: "abc" gives 0, which passes both After ranges but fails
  // the level.
  return {settings.blackMarkLengthMm, settings.blackMarkWidthMm,
          leadingInteger(settings.printAfterBlackMark), leadingInteger(settings.cutAfterBlackMark),
          leadingInteger(settings.bmValue)};
}

std::vector<FieldCheckFailure> blackMarkFieldFailures(const PrintSettings& settings) {
  std::vector<FieldCheckFailure> failures;
  // Mode index 0 turns Black Mark off, so nothing is checked.
  if (settings.blackMarkMode == 0) return failures;
  const BlackMarkValues values = blackMarkValuesOf(settings);
  for (const RangeCheck& check : kChecks) {
    const std::int32_t value = values.*check.value;
    // Bounds are inclusive: a level of "25x" reads as 25 and fails 30 ~ 210, while 30 passes.
    if (value < check.failure.low || value > check.failure.high) failures.push_back(check.failure);
  }
  return failures;
}

std::optional<FieldCheckFailure> blackMarkFieldFailure(const PrintSettings& settings) {
  const std::vector<FieldCheckFailure> failures = blackMarkFieldFailures(settings);
  if (failures.empty()) return std::nullopt;
  return failures.front();
}

std::optional<std::string_view> blackMarkCheckFailure(const PrintSettings& settings) {
  const auto failure = blackMarkFieldFailure(settings);
  if (!failure) return std::nullopt;
  return failure->message;
}

}  // namespace z3mq
