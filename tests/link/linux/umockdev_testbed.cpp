/*
 * Gives each test its own umockdev testbed, created in SetUp and released in TearDown. Helpers add
 * devices from text, reach the pseudo-terminal behind a node, send uevents, and remove a device
 * together with its children. SetUp skips the test when the preload is missing or no testbed can
 * be made; in that case testbed_ may stay null, and TearDown checks for it. The other helpers
 * assume SetUp succeeded.
 */
#include "link/linux/umockdev_testbed.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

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
  // A refused description fails the test but lets it run on; the GError is cleared once its
  // message has been reported.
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
  // dup2 closes the pseudo-terminal's master and puts /dev/null under the same number. The
  // testbed's later close then still hits a valid descriptor, and the node's reader sees the
  // master's end go away.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_GE(null, 0);
  ASSERT_GE(::dup2(null, master), 0);
  ::close(null);
}

void UmockdevTest::uevent(const std::string& syspath, const char* action) {
  umockdev_testbed_uevent(testbed_, syspath.c_str(), action);
}

void UmockdevTest::unplug(const std::string& syspath) {
  // The remove event is sent first, while the device's sysfs entries still exist.
  uevent(syspath, "remove");
  // As the kernel does, the device's children go first: the node, then the interface.
  char* root = umockdev_testbed_get_root_dir(testbed_);
  std::vector<std::string> devices;
  // syspath already begins with /sys, so the walk stays inside the testbed's copy of sysfs. Every
  // directory that holds a uevent file, the device's own included, counts as a device.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root + syspath)) {
    if (entry.path().filename() == "uevent") devices.push_back(entry.path().parent_path());
  }
  // Longest path first puts children before parents: ".../1-1/1-1:1.0/tty/ttyACM0", then
  // ".../1-1/1-1:1.0", then ".../1-1".
  std::sort(devices.begin(), devices.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& device : devices) {
    // Cutting off the root's length turns the path back into the /sys path that the testbed
    // expects.
    umockdev_testbed_remove_device(testbed_, device.substr(std::strlen(root)).c_str());
  }
  g_free(root);
}

}  // namespace z3mq::testing
