#include "link/linux/umockdev_testbed.h"

#include <fcntl.h>
#include <unistd.h>

namespace z3mq::testing {

void UmockdevTest::SetUp() {
  if (!umockdevPreloaded()) {
    GTEST_SKIP() << "umockdev preload missing: umockdev-wrapper is not installed or not usable "
                    "(Debian package umockdev)";
  }
  testbed_ = umockdev_testbed_new();
  if (testbed_ == nullptr) GTEST_SKIP() << "umockdev cannot create a testbed here";
}

void UmockdevTest::TearDown() {
  if (testbed_ != nullptr) g_object_unref(testbed_);  // removes the testbed's directory
}

void UmockdevTest::add(const std::string& description) {
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed_, description.c_str(), &error)) {
    ADD_FAILURE() << "testbed refused a device: " << (error ? error->message : "?");
    g_clear_error(&error);
  }
}

int UmockdevTest::printerEnd(const std::string& devnode) {
  return umockdev_testbed_get_dev_fd(testbed_, devnode.c_str());
}

void UmockdevTest::hangUp(const std::string& devnode) {
  // The testbed owns the master and closes it later, so its number is kept: /dev/null takes it.
  const int master = printerEnd(devnode);
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_GE(null, 0);
  ASSERT_GE(::dup2(null, master), 0);
  ::close(null);
}

void UmockdevTest::uevent(const std::string& syspath, const char* action) {
  umockdev_testbed_uevent(testbed_, syspath.c_str(), action);
}

}  // namespace z3mq::testing
