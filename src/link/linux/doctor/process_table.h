#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace z3mq {

struct ProcessInfo {
  pid_t pid = 0;
  std::string name;     // comm
  std::string command;  // cmdline, arguments joined by spaces
};

struct NodeHolders {
  std::vector<ProcessInfo> processes;
  // Some processes' descriptors could not be read (other users' when not root): they may hold it.
  bool someHidden = false;
};

// The processes under procRoot that have the device node open (compared by device number, so
// that links and other names of the same node count).
NodeHolders processesHolding(const std::filesystem::path& procRoot, const std::string& node);

// Whether a process of this name (comm) runs.
bool processRunning(const std::filesystem::path& procRoot, const std::string& name);

// What a holder is, as a person would call it: "CUPS's usb backend", "ModemManager", "brltty",
// "another z3mq", or its own name.
std::string holderDescription(const ProcessInfo& process);

}  // namespace z3mq
