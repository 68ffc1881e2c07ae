// The built z3mq-printer-sim as a shell script meets it: its standard output, its --help.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/client_process.h"
#include "link/linux/unique_fd.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

constexpr std::chrono::seconds kBound{10};

// Appends what the descriptor has until it ends, a newline arrives (when stopAtLine), or the
// bound passes.
void readFrom(int fd, std::string& text, bool stopAtLine) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!(stopAtLine && text.find('\n') != std::string::npos)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return;
    char chunk[256];
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count <= 0) return;
    text.append(chunk, static_cast<std::size_t>(count));
  }
}

// The simulator running with its standard output and error on pipes of ours.
class SimProcess {
 public:
  explicit SimProcess(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), Z3MQ_PRINTER_SIM_PATH);
    std::vector<char*> argv;
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_.reset(out[0]);
    err_.reset(err[0]);
  }
  ~SimProcess() {
    if (pid_ > 0) stop();
  }

  std::string firstLine() {
    readFrom(out_.get(), out, true);
    return out.substr(0, out.find('\n'));
  }
  // As `| head -1` does once it has its line.
  void stopReadingOutput() { out_.reset(); }

  // SIGTERM unless it ends by itself; the exit status, or -1 when it did not end by exiting.
  int stop(bool terminate = true) {
    if (terminate) ::kill(pid_, SIGTERM);
    if (out_.get() >= 0) readFrom(out_.get(), out, false);
    readFrom(err_.get(), err, false);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string out;
  std::string err;

 private:
  pid_t pid_ = -1;
  UniqueFd out_;
  UniqueFd err_;
};

// `D=$(z3mq-printer-sim ... | head -1)` and its kin: the path alone on the first line, nothing
// more on standard output, and serving on after the reader of that line went away.
TEST(PrinterSimProcess, ItsOutputIsTheDevicePathAlone) {
  for (const bool readerLeaves : {false, true}) {
    SCOPED_TRACE(readerLeaves ? "reader leaves after the first line" : "reader stays");
    SimProcess sim({"--family", "z3m", "--serial", "SIMSN7"});
    const std::string path = sim.firstLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << sim.out;
    if (readerLeaves) sim.stopReadingOutput();

    const ClientResult info =
        runClient({"--device", path, "--family", "z3m", "--settle", "0", "info"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("SN: SIMSN7"), std::string::npos) << info.out;

    EXPECT_EQ(sim.stop(), 0);
    EXPECT_EQ(sim.out, path + "\n");
    EXPECT_NE(sim.err.find("request: "), std::string::npos) << sim.err;
  }
}

TEST(PrinterSimProcess, HelpNamesTheChoicesAsTheyAreTyped) {
  SimProcess sim({"--help"});
  EXPECT_EQ(sim.stop(false), 0);
  for (const char* choice : {"--family q470|z3m", "--link cdc|usb", "menu-write"}) {
    EXPECT_NE(sim.out.find(choice), std::string::npos) << choice << "\n" << sim.out;
  }
  EXPECT_EQ(sim.out.find("->"), std::string::npos) << sim.out;
}

}  // namespace
}  // namespace z3mq
