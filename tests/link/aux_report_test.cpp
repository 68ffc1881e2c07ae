/*
 * Runs auxReportLogLines over a table of raw auxiliary reports. A report yields either a notice
 * line plus one line of four formatted fields, or the single invalid line. The cases show the
 * layout it accepts: two leading bytes, then H and V sizes of at most six characters, each ended
 * by 0x1F. After those come the 0x31 0x1F marker, one byte of other info, up to six characters of
 * error info and a terminating 0x00. A report that is cut short or ends early is invalid.
 */
#include "link/aux_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace z3mq {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kNotice = "datamatrix infomation received\n";
constexpr const char* kInvalid = "data is invalid!!\n";

struct AuxCase {
  std::string name;
  Bytes report;
  std::vector<std::string> lines;
};

// Lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo(const AuxCase& c, std::ostream* os) {
  *os << c.name;
}

// A valid report logs the notice and then the fields line, each ending in a newline.
std::vector<std::string> valid(const std::string& fields) {
  return {kNotice, fields + "\n"};
}

std::vector<AuxCase> auxCases() {
  // A six-character H size ends without taking its 0x1F, so that byte reads as an empty V size,
  // and the marker check then meets '7'. A 0x00 before the marker, or a missing 0x00, makes the
  // report invalid.
  return {
      {"FourFields",
       {0x37, 0x59, 0x31, 0x32, 0x1F, 0x33, 0x34, 0x1F, 0x31, 0x1F, 0x41, 0x45, 0x31, 0x00},
       valid("H Size(12) V Size(34) Other info(A) Error info(E1)")},
      {"EmptySizesAndErrorInfo",
       {0x37, 0x59, 0x1F, 0x1F, 0x31, 0x1F, 0x5A, 0x00},
       valid("H Size() V Size() Other info(Z) Error info()")},
      {"SixCharacterHSizeLeavesItsSeparatorUnread",
       {0x37, 0x59, '1', '2', '3', '4', '5', '6', 0x1F, '7', 0x1F, 0x31, 0x1F, 'A', 0x00},
       {kInvalid}},
      {"SixCharacterHSizeFollowedByMarkerLikeVSize",
       {0x37, 0x59, '1', '2', '3', '4', '5', '6', 0x1F, 0x31, 0x1F, 'A', 'E', 0x00},
       valid("H Size(123456) V Size() Other info(A) Error info(E)")},
      {"SixCharacterSizesWithoutSeparators",
       {0x37, 0x59, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', 0x31, 0x1F, 'A',
        0x00},
       valid("H Size(123456) V Size(789012) Other info(A) Error info()")},
      {"ErrorInfoCutToSix",
       {0x37, 0x59, 0x1F, 0x1F, 0x31, 0x1F, 'A', 'E', '1', '2', '3', '4', '5', '6', '7', 0x00},
       valid("H Size() V Size() Other info(A) Error info(E12345)")},
      {"MarkerNot31", {0x37, 0x59, 0x31, 0x1F, 0x32, 0x1F, 0x32, 0x1F, 0x41, 0x00}, {kInvalid}},
      {"MarkerWithoutItsSeparator",
       {0x37, 0x59, 0x31, 0x1F, 0x32, 0x1F, 0x31, 0x20, 0x41, 0x00},
       {kInvalid}},
      {"EndInsideVSize", {0x37, 0x59, 0x31, 0x1F, 0x32, 0x00}, {kInvalid}},
      {"EndAtMarker", {0x37, 0x59, 0x1F, 0x1F, 0x00}, {kInvalid}},
      {"CutShortWithoutEnd", {0x37, 0x59, 0x31, 0x1F, 0x32}, {kInvalid}},
      {"CutShortAfterMarker", {0x37, 0x59, 0x1F, 0x1F, 0x31, 0x1F}, {kInvalid}},
      {"EndAsOtherInfoLeavesItEmpty",
       {0x37, 0x59, 0x1F, 0x1F, 0x31, 0x1F, 0x00, 'X', 'Y', 0x00},
       valid("H Size() V Size() Other info() Error info()")},
      {"BytesAfterTheEndAreNotRead",
       {0x37, 0x59, 0x31, 0x00, 0x1F, 0x31, 0x1F, 0x41, 0x00},
       {kInvalid}},
      // B0 A1 is "가" in the printers' code page; a lone lead byte shows as U+FFFD.
      {"HighBytesInThePrintersCodePage",
       {0x37, 0x59, 0xB0, 0xA1, 0x1F, 0x1F, 0x31, 0x1F, 0xE9, 0xB0, 0xA1, 0x00},
       valid("H Size(\xEA\xB0\x80) V Size() Other info(\xEF\xBF\xBD) Error info(\xEA\xB0\x80)")},
  };
}

class AuxReportCases : public ::testing::TestWithParam<AuxCase> {};

TEST_P(AuxReportCases, LogsNoticeAndFieldsOrInvalid) {
  EXPECT_EQ(auxReportLogLines(GetParam().report), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Reports, AuxReportCases, ::testing::ValuesIn(auxCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace z3mq
