// Runs the umockdev tests with the umockdev preload in place: without it the test binary
// re-executes itself under umockdev-wrapper. When that cannot be done, the tests skip.
#include <gtest/gtest.h>

#include "link/linux/umockdev_testbed.h"

int main(int argc, char** argv) {
  if (!z3mq::testing::umockdevPreloaded()) {
    z3mq::testing::reexecUnderUmockdevWrapper(argc, argv, Z3MQ_UMOCKDEV_TSAN_SUPPRESSIONS);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
