/*
 * Scans a proc-style process table to find which processes have a given node open, and whether a
 * process with a given name is running. Each all-digit entry under procRoot is a process. Its fd
 * links are stat'ed and compared with the node, and its comm and cmdline files give the name and
 * command shown in findings. A process whose fd folder cannot be listed for lack of permission is
 * counted as hidden rather than as a holder.
 */
#include "link/linux/doctor/process_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ios>
#include <iterator>
#include <optional>

namespace z3mq {
namespace {

namespace fs = std::filesystem;

std::optional<pid_t> pidOf(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  // Only all-digit names are processes; entries such as "self" or "sys" are skipped.
  if (name.empty() || !std::all_of(name.begin(), name.end(),
                                   [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::stol(name));
}

// A process may end while its files are read, and the read then fails: nothing is known of it.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  try {
    // A file that failed to open, or a process that has ended, gives an empty string, so the name
    // or command is simply left blank.
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

ProcessInfo processInfo(const fs::path& processDir, pid_t pid) {
  std::string name = fileText(processDir / "comm");
  // The kernel ends comm with a newline, which would otherwise break exact name comparisons.
  if (!name.empty() && name.back() == '\n') name.pop_back();
  std::string command = fileText(processDir / "cmdline");
  while (!command.empty() && command.back() == '\0') command.pop_back();
  std::replace(command.begin(), command.end(), '\0', ' ');
  return {pid, name, command};
}

// The same file, or another node of the same character device.
bool sameNode(const struct stat& a, const struct stat& b) {
  if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) return true;
  // Comparing st_rdev also catches a holder that opened the same character device through another
  // path, such as a symlink or a second node.
  return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

bool holds(const fs::path& processDir, const struct stat& node, bool& hidden) {
  std::error_code error;
  fs::directory_iterator fds(processDir / "fd", error);
  if (error) {
    // Only a permission refusal marks the result as hidden. A process that ended before its fd
    // folder could be listed counts as neither a holder nor hidden.
    hidden = hidden || error == std::errc::permission_denied;
    return false;
  }
  for (const fs::directory_entry& fd : fds) {
    struct stat target {};
    // stat follows each fd link to its target. Links whose stat fails, such as ones closed
    // mid-scan, are skipped.
    if (::stat(fd.path().c_str(), &target) == 0 && sameNode(target, node)) return true;
  }
  return false;
}

template <typename Visit>
void forEachProcess(const fs::path& procRoot, Visit visit) {
  std::error_code error;
  // The error_code overload keeps an unreadable procRoot from throwing; the loop then visits
  // nothing.
  for (const fs::directory_entry& entry : fs::directory_iterator(procRoot, error)) {
    if (const auto pid = pidOf(entry)) visit(entry.path(), *pid);
  }
}

}  // namespace

NodeHolders processesHolding(const fs::path& procRoot, const std::string& node) {
  NodeHolders holders;
  struct stat wanted {};
  // A node that cannot be stat'ed gives no holders and no hidden flag.
  if (::stat(node.c_str(), &wanted) != 0) return holders;
  forEachProcess(procRoot, [&](const fs::path& processDir, pid_t pid) {
    if (holds(processDir, wanted, holders.someHidden)) {
      holders.processes.push_back(processInfo(processDir, pid));
    }
  });
  return holders;
}

bool processRunning(const fs::path& procRoot, const std::string& name) {
  bool running = false;
  forEachProcess(procRoot, [&](const fs::path& processDir, pid_t pid) {
    // The name must equal the process's comm exactly.
    running = running || processInfo(processDir, pid).name == name;
  });
  return running;
}

std::string holderDescription(const ProcessInfo& process) {
  // The command line is checked first, so a CUPS backend is recognised by its path whatever its
  // comm reads. Any unrecognised process is described by its bare name.
  if (process.command.find("/cups/backend/usb") != std::string::npos) return "CUPS's usb backend";
  if (process.name == "ModemManager") return "ModemManager";
  if (process.name.starts_with("brltty")) return "brltty";
  if (process.name.starts_with("z3mq")) return "another z3mq";
  return process.name;
}

}  // namespace z3mq
