#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "link/linux/unique_fd.h"

namespace z3mq::testing {

struct ClientResult {
  int status = -1;  // exit status; -1 when it had to be killed or did not exit normally
  std::string out;
  std::string err;
};

// A built program, running with its standard output and error on pipes of ours.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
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
  // Waits, within the bound, for it to end, and gives what it said.
  ClientResult finish();

 private:
  // Reads what is there; false once both pipes ended or the bound passed.
  bool readSome();
  bool waitFor(const std::string& stream, const std::string& text);

  pid_t child_ = -1;
  UniqueFd out_;
  UniqueFd err_;
  ClientResult result_;
};

// The built z3mq client.
class ClientProcess : public ChildProcess {
 public:
  explicit ClientProcess(const std::vector<std::string>& arguments)
      : ChildProcess(Z3MQ_CLIENT_PATH, arguments) {}
};

// Runs the built z3mq client with these arguments and waits, within a bound, for it to end.
ClientResult runClient(const std::vector<std::string>& arguments);

}  // namespace z3mq::testing
