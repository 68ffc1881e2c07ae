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

// The built z3mq client, running with its standard output and error on pipes of ours.
class ClientProcess {
 public:
  explicit ClientProcess(const std::vector<std::string>& arguments);
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;
  ~ClientProcess();

  // Waits, within the bound, until standard error contains the text; returns whether it does.
  bool waitForError(const std::string& text);
  // Waits, within the bound, for the client to end, and gives what it said.
  ClientResult finish();

 private:
  // Reads what is there; false once both pipes ended or the bound passed.
  bool readSome();

  pid_t child_ = -1;
  UniqueFd out_;
  UniqueFd err_;
  ClientResult result_;
};

// Runs the built z3mq client with these arguments and waits, within a bound, for it to end.
ClientResult runClient(const std::vector<std::string>& arguments);

}  // namespace z3mq::testing
