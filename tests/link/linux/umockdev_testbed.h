#pragma once

#include <gtest/gtest.h>
#include <umockdev.h>

#include <string>

#include "link/linux/umockdev_devices.h"

namespace z3mq::testing {

// One testbed per test, devices described in text, parent first. Tests skip with the reason
// when umockdev cannot run here. The testbed and its temporary directory go with the test.
class UmockdevTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void add(const std::string& description);
  // The printer's end of a node: the master of the pseudo-terminal behind it.
  int printerEnd(const std::string& devnode);
  // The device goes away as the kernel shows it to an open node: the node is hung up.
  void hangUp(const std::string& devnode);
  void uevent(const std::string& syspath, const char* action);
  // The device is pulled out: it goes, with everything under it, and says so. The testbed keeps
  // the pseudo-terminal of its node, for a device plugged in again to take (described without
  // an "N:" line).
  void unplug(const std::string& syspath);

  UMockdevTestbed* testbed_ = nullptr;
};

}  // namespace z3mq::testing
