#pragma once

#include <mutex>
#include <set>
#include <string>

namespace z3mq {

// The file names given within one run, so that `--all read -o DIR` never saves two printers into
// one file (two printers with one serial, or on Windows serials that differ only in case),
// whichever printer's thread asks first.
class RunFileNames {
 public:
  // "<stem>.json", else "<stem>-2.json", ...: the first that this run has not given yet.
  std::string claim(const std::string& stem);

 private:
  std::mutex mutex_;
  std::set<std::string> given_;  // by fileNameKey
};

}  // namespace z3mq
