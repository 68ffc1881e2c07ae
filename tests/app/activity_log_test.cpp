#include "app/activity_log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/main_window_template.h"

namespace z3mq {
namespace {

TEST(ActivityLog, KeepsColouredPiecesAndMirrorsEachOnItsOwnLine) {
  Dialog window(mainWindowTemplate());
  ActivityLog log(window, true);
  testing::internal::CaptureStderr();
  log.append(0, "DBT_DEVICEARRIVAL: \\\\?\\USB#VID_28E9&PID_018A");
  log.append(1, "Print Setting Page\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "z3mq[log 0] DBT_DEVICEARRIVAL: \\\\?\\USB#VID_28E9&PID_018A\n"
            "z3mq[log 1] Print Setting Page\n");
  EXPECT_EQ(log.lines(),
            (std::vector<ColouredText>{{0, "DBT_DEVICEARRIVAL: \\\\?\\USB#VID_28E9&PID_018A"},
                                       {1, "Print Setting Page\n"}}));
  EXPECT_THROW(log.append(4, "x\n"), std::out_of_range);
}

TEST(ActivityLog, QuietUnlessAsked) {
  Dialog window(mainWindowTemplate());
  ActivityLog log(window, false);
  testing::internal::CaptureStderr();
  log.append(2, "note\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Every device event and printer report adds a line for as long as the program runs; the log
// keeps the newest pieces within the limit and drops the oldest whole.
TEST(ActivityLog, KeepsTheNewestPiecesWithinTheLimit) {
  Dialog window(mainWindowTemplate());
  ActivityLog log(window, false);
  const std::string piece(99, 'x');
  for (int i = 0; i < 1000; ++i) log.append(i % 4, std::to_string(i % 10) + piece + '\n');
  log.append(1, "\xF0\x9F\x98\x80 last\n");  // an emoji counts two units
  std::size_t units = 2 + 6;
  for (std::size_t i = 0; i + 1 < log.lines().size(); ++i) units += log.lines()[i].text.size();
  EXPECT_LE(units, kRichTextLimit);
  EXPECT_GT(units, kRichTextLimit - 101);
  EXPECT_EQ(log.lines().back().text, "\xF0\x9F\x98\x80 last\n");
  EXPECT_EQ(log.lines()[log.lines().size() - 2].text, "9" + piece + "\n");
}

}  // namespace
}  // namespace z3mq
