#include <cstdlib>
#include <stdexcept>

#include "files/file_being_written.h"
#include "files/program_arguments.h"

namespace z3mq {

std::filesystem::path userStateFolder() {
  // A relative value would put the folder wherever the program happens to run.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    return std::filesystem::path(state);
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    throw std::runtime_error("neither XDG_STATE_HOME nor HOME is set");
  }
  return std::filesystem::path(home) / ".local" / "state";
}

std::string fileNameKey(std::string_view name) {
  return std::string(name);
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace z3mq
