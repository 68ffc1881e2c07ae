/*
 * Starts a program with its standard output and error on pipes, or its error on a pseudo-terminal,
 * and collects what it writes until both streams end or a time bound passes. The constructor forks
 * and execs the child; readSome polls both read ends once and appends each chunk to result_,
 * closing an end when it gives no more data. waitFor and finish loop over readSome against a
 * deadline of bound_. finish then reaps the child and records its exit status only when both
 * streams ended and the child exited normally.
 */
#include "cli/client_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace z3mq::testing {
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           std::chrono::seconds bound, ErrorTo errorTo)
    : bound_(bound) {
  // argv points into words, so words must stay unchanged and alive until execvp runs in the child.
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out[2];
  int err[2];
  // If no pipe can be made, child_ stays -1, so finish returns the default result with status -1
  // and the destructor does nothing.
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  // err[0] is the end we read, err[1] the child's; a terminal's master and slave alike.
  if (errorTo == ErrorTo::Terminal ? ::openpty(&err[0], &err[1], nullptr, nullptr, nullptr) != 0
                                   : ::pipe2(err, O_CLOEXEC) != 0) {
    return;
  }
  // openpty sets no close-on-exec, so both terminal ends get it here like the pipes; dup2 clears
  // the flag on the child's new standard error, so only that copy survives exec.
  if (errorTo == ErrorTo::Terminal) {
    ::fcntl(err[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(err[1], F_SETFD, FD_CLOEXEC);
  }
  // If fork fails, child_ is -1, and finish and the destructor skip waiting.
  child_ = ::fork();
  // 127 is the exit code a shell gives for a program it cannot run.
  if (child_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The write ends were closed first, so end-of-file arrives once the child's copies close;
  // without that, finish would wait out the whole bound.
  out_.reset(out[0]);
  err_.reset(err[0]);
}

// Reaps the child, killing it if it outlasts the bound, so a test that never calls finish leaves
// no running process.
ChildProcess::~ChildProcess() {
  if (child_ > 0) finish();
}

// poll ignores a negative descriptor, so a closed end is no longer watched; one call may wait the
// whole bound.
bool ChildProcess::readSome() {
  pollfd fds[2] = {{out_.get(), POLLIN, 0}, {err_.get(), POLLIN, 0}};
  if (fds[0].fd < 0 && fds[1].fd < 0) return false;
  if (::poll(fds, 2, static_cast<int>(std::chrono::milliseconds(bound_).count())) <= 0) {
    return false;
  }
  UniqueFd* ends[2] = {&out_, &err_};
  std::string* texts[2] = {&result_.out, &result_.err};
  for (int i = 0; i < 2; ++i) {
    // Hang-up also sets revents; the read then gives 0 or an error, and the end is closed so it is
    // not polled again.
    if (fds[i].revents == 0) continue;
    char chunk[4096];
    const ssize_t count = ::read(fds[i].fd, chunk, sizeof chunk);
    if (count > 0) {
      texts[i]->append(chunk, static_cast<std::size_t>(count));
    } else {
      ends[i]->reset();
    }
  }
  return true;
}

bool ChildProcess::waitForOutput(const std::string& text) {
  return waitFor(result_.out, text);
}

bool ChildProcess::waitForError(const std::string& text) {
  return waitFor(result_.err, text);
}

void ChildProcess::terminate() {
  if (child_ > 0) ::kill(child_, SIGTERM);
}

void ChildProcess::interrupt() {
  if (child_ > 0) ::kill(child_, SIGINT);
}

// The deadline is checked only between reads, and each readSome may itself wait up to bound_, so a
// wait can last nearly twice the bound; it also gives false once both streams ended without the
// text.
bool ChildProcess::waitFor(const std::string& stream, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + bound_;
  while (stream.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !readSome()) return false;
  }
  return true;
}

// A second call returns the stored result. ended is taken before waitpid, so a killed child keeps
// status -1.
ClientResult ChildProcess::finish() {
  if (child_ <= 0) return result_;
  const auto deadline = std::chrono::steady_clock::now() + bound_;
  while (out_.get() >= 0 || err_.get() >= 0) {
    if (std::chrono::steady_clock::now() > deadline || !readSome()) {
      ::kill(child_, SIGKILL);
      break;
    }
  }
  const bool ended = err_.get() < 0 && out_.get() < 0;
  int status = 0;
  ::waitpid(child_, &status, 0);
  child_ = -1;
  if (ended && WIFEXITED(status)) result_.status = WEXITSTATUS(status);
  return result_;
}

ClientResult runClient(const std::vector<std::string>& arguments) {
  return ClientProcess(arguments).finish();
}

// An empty variable counts as unset.
std::string builtProgram(const char* variable, const char* built) {
  const char* copy = std::getenv(variable);
  return copy != nullptr && *copy != '\0' ? copy : built;
}

std::string clientPath() {
  return builtProgram("Z3MQ_TEST_CLIENT", Z3MQ_CLIENT_PATH);
}

// words is a copy, so removing the program name leaves the caller's vector as it was.
ClientResult runProgram(std::vector<std::string> words, std::chrono::seconds bound) {
  const std::string program = words.front();
  words.erase(words.begin());
  return ChildProcess(program, words, bound).finish();
}

std::string fileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace z3mq::testing
