#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace z3mq {

inline constexpr const char* kUdevRuleName = "60-z3mq-printers.rules";

// What the connection doctor asks of the system beyond udev, so that tests can stand in for it:
// whether this user may open a node, where udev rules are kept, where the process table is.
struct DoctorEnvironment {
  // 0 when this user may read and write the node, otherwise the errno that says why not.
  std::function<int(const std::string& node)> accessError;
  std::vector<std::filesystem::path> rulesFolders;
  std::filesystem::path procRoot;

  // The running system: access(2), the administrator's and the packages' rules folders, /proc.
  static DoctorEnvironment system();
};

}  // namespace z3mq
