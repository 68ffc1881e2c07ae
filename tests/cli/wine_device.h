#pragma once

#include <filesystem>
#include <string>

namespace z3mq::testing {

// A device of a Wine prefix that leads to a pseudo-terminal while it lives: a link in the
// prefix's dosdevices folder, by the name (in lower case) that a Windows program opens, such as
// "com41" for \\.\COM41 or a device interface name for \\?\USB#... Wine opens it as a serial port.
class WineDevice {
 public:
  WineDevice(const std::filesystem::path& prefix, const std::string& dosName,
             const std::string& target)
      : link_(prefix / "dosdevices" / dosName) {
    std::filesystem::create_directories(link_.parent_path());
    std::filesystem::remove(link_);
    std::filesystem::create_symlink(target, link_);
  }
  ~WineDevice() { std::filesystem::remove(link_); }
  WineDevice(const WineDevice&) = delete;
  WineDevice& operator=(const WineDevice&) = delete;

 private:
  std::filesystem::path link_;
};

}  // namespace z3mq::testing
