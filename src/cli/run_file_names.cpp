/*
 * Hands out distinct file names under one mutex, compared by fileNameKey: claiming "a" three times
 * gives a.json, a-2.json and a-3.json.
 */
#include "cli/run_file_names.h"

#include "files/file_being_written.h"

namespace z3mq {

std::string RunFileNames::claim(const std::string& stem) {
  std::lock_guard lock(mutex_);
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? stem + ".json" : stem + "-" + std::to_string(n) + ".json";
    if (given_.insert(fileNameKey(name)).second) return name;
  }
}

}  // namespace z3mq
