// A search that finds a printer it cannot open says why in the activity log, in red.
#include <gtest/gtest.h>

#include "link/connection_advisor.h"
#include "support/headless_shell.h"

namespace z3mq {
namespace {

// Returns whatever advice the test stored and counts how often the search asked for it.
class StubAdvisor final : public ConnectionAdvisor {
 public:
  std::optional<Finding> advice;
  int asked = 0;
  std::optional<Finding> adviceForUnopenedPrinter() override {
    ++asked;
    return advice;
  }
};

// The finding's message and fix are joined with "; fix: " into one log line with colour value 0,
// ending in a newline.
TEST(SearchAdvice, FailedOpenLogsTheAdvisorsFindingAndFixInRed) {
  StubAdvisor advisor;
  advisor.advice =
      Finding{"access", FindingStatus::Problem,
              "this user cannot open /dev/ttyACM0: Permission denied", "", "sudo udevadm trigger"};
  HeadlessShell shell;
  shell.advisor = &advisor;
  shell.start();
  shell.runSearch();

  EXPECT_EQ(advisor.asked, 1);
  ASSERT_EQ(shell.window().log().lines().size(), 1u);
  EXPECT_EQ(shell.window().log().lines()[0],
            (ColouredText{0,
                          "this user cannot open /dev/ttyACM0: Permission denied; fix: sudo "
                          "udevadm trigger\n"}));
}

// With no advice stored the advisor is still asked once, and the log stays empty.
TEST(SearchAdvice, NothingIsLoggedWhenTheAdvisorSeesNoProblem) {
  StubAdvisor advisor;
  HeadlessShell shell;
  shell.advisor = &advisor;
  shell.start();
  shell.runSearch();

  EXPECT_EQ(advisor.asked, 1);
  EXPECT_TRUE(shell.window().log().lines().empty());
}

}  // namespace
}  // namespace z3mq
