#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "link/linux/unique_fd.h"

namespace z3mq::testing {

struct ClientResult {
  int status = -1;  // exit status; -1 when it had to be killed or did not exit normally
  std::string out;
  std::string err;
};

// Long enough for a client that reads and writes a whole printer on a loaded machine.
inline constexpr std::chrono::seconds kClientBound{30};

// A built program, running with its standard output and error on pipes of ours.
class ChildProcess {
 public:
  enum class ErrorTo { Pipe, Terminal };
  // A program named without a slash is looked up on PATH. Every wait is bounded by `bound`.
  // With ErrorTo::Terminal its standard error is a pseudo-terminal, whose screen err() gives.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               std::chrono::seconds bound = kClientBound, ErrorTo errorTo = ErrorTo::Pipe);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Wait, within the bound, until standard output or error contains the text; whether it does.
  bool waitForOutput(const std::string& text);
  bool waitForError(const std::string& text);
  // What standard output has said so far.
  const std::string& output() const { return result_.out; }
  // Stops reading standard output, as `| head -1` does once it has its line.
  void closeOutput() { out_.reset(); }
  // Asks it to end with SIGTERM.
  void terminate();
  // Ctrl-C.
  void interrupt();
  // Waits, within the bound, for it to end, and gives what it said.
  ClientResult finish();

 private:
  // Reads what is there; false once both pipes ended or the bound passed.
  bool readSome();
  bool waitFor(const std::string& stream, const std::string& text);

  const std::chrono::seconds bound_;
  pid_t child_ = -1;
  UniqueFd out_;
  UniqueFd err_;
  ClientResult result_;
};

// A built program: the copy that the variable names when it is set (a run as another user
// that cannot reach the build tree), else the one in the build tree.
std::string builtProgram(const char* variable, const char* built);
std::string clientPath();

// The built z3mq client.
class ClientProcess : public ChildProcess {
 public:
  explicit ClientProcess(const std::vector<std::string>& arguments, ErrorTo errorTo = ErrorTo::Pipe)
      : ChildProcess(clientPath(), arguments, kClientBound, errorTo) {}
};

// A file's whole contents, as the client or the simulator left them; empty when it cannot be
// read.
std::string fileContents(const std::filesystem::path& path);

// Runs the built z3mq client with these arguments and waits, within a bound, for it to end.
ClientResult runClient(const std::vector<std::string>& arguments);

// Runs a program (found on PATH) with its arguments and waits, within the bound, for it to end.
ClientResult runProgram(std::vector<std::string> words, std::chrono::seconds bound);

}  // namespace z3mq::testing
