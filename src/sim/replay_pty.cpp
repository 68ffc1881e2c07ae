#include "sim/replay_pty.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "sim/simulated_pty.h"

namespace z3mq {
namespace {

using Clock = std::chrono::steady_clock;

// The printer's last bytes reach the host a moment after they are written; the pseudo-terminal
// is let go only once the host has read them, looked at this often, for at most this long.
constexpr auto kHostReadCheck = std::chrono::milliseconds(5);
constexpr auto kHostReadLimit = std::chrono::seconds(1);

void writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the host has gone; what follows will show it
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

void awaitHostRead(int slaveFd) {
  const auto end = Clock::now() + kHostReadLimit;
  int unread = 0;
  while (Clock::now() < end && ::ioctl(slaveFd, FIONREAD, &unread) == 0 && unread > 0) {
    std::this_thread::sleep_for(kHostReadCheck);
  }
}

class ReplayServer {
 public:
  ReplayServer(ReplayScript& script, double speed, int stopFd, std::ostream& log)
      : script_(script), speed_(speed), stopFd_(stopFd), log_(log), pty_(openRawPty()) {}

  const std::string& path() const { return pty_.slavePath; }

  bool serve() {
    const bool played = play();
    if (played && script_.turn() == ReplayScript::Turn::Done) awaitHostLettingGo();
    if (played && script_.turn() == ReplayScript::Turn::Vanish) {
      awaitHostRead(pty_.slave.get());
      pty_.master.reset();
      pty_.slave.reset();
      log_ << "went away, as recorded" << std::endl;
    }
    flushLog();
    if (!played)
      log_ << "stopped before the end of the recording; next was " << script_.nextStep()
           << std::endl;
    const bool matched = played && script_.matched();
    log_ << (matched ? "the conversation matched the recording"
                     : "the conversation differed from the recording")
         << std::endl;
    return matched;
  }

 private:
  // Plays until the recording is done or the printer vanishes (true), or a stop (false).
  bool play() {
    auto last = Clock::now();
    for (;;) {
      flushLog();
      const ReplayScript::Turn turn = script_.turn();
      if (turn == ReplayScript::Turn::Done || turn == ReplayScript::Turn::Vanish) return true;
      int timeoutMs = -1;
      if (turn == ReplayScript::Turn::Send) {
        const auto due = last + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double, std::micro>(
                                        static_cast<double>(script_.gap().count()) * speed_));
        const auto now = Clock::now();
        if (now >= due) {
          writeAll(pty_.master.get(), script_.bytes());
          script_.sent();
          last = now;
          continue;
        }
        timeoutMs = static_cast<int>(
            std::ceil(std::chrono::duration<double, std::milli>(due - now).count()));
      }
      const Wait woken = wait(timeoutMs);
      if (woken == Wait::Stop) return false;
      if (woken == Wait::HostWrote) last = Clock::now();
    }
  }

  // The recording is done: the device is let go once the host has read the last answers and
  // closed it (the master hangs up once no one holds the other end).
  void awaitHostLettingGo() {
    awaitHostRead(pty_.slave.get());
    pty_.slave.reset();
    while (wait(-1) == Wait::HostWrote) flushLog();
  }

  enum class Wait { Stop, HostWrote, HostGone, TimedOut };

  Wait wait(int timeoutMs) {
    std::array<pollfd, 2> fds{{{stopFd_, POLLIN, 0}, {pty_.master.get(), POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), timeoutMs) < 0)
      return errno == EINTR ? Wait::TimedOut : Wait::Stop;
    if (fds[0].revents != 0) return Wait::Stop;
    if (fds[1].revents & POLLIN) {
      std::array<std::uint8_t, 4096> buffer;
      const ssize_t n = ::read(pty_.master.get(), buffer.data(), buffer.size());
      if (n > 0) {
        script_.hostWrote(std::span(buffer.data(), static_cast<std::size_t>(n)));
        return Wait::HostWrote;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Wait::TimedOut;
      return Wait::HostGone;
    }
    if (fds[1].revents & (POLLHUP | POLLERR)) return Wait::HostGone;
    return Wait::TimedOut;
  }

  void flushLog() {
    for (const std::string& line : script_.takeLog()) log_ << line << std::endl;
  }

  ReplayScript& script_;
  const double speed_;
  const int stopFd_;
  std::ostream& log_;
  RawPty pty_;
};

}  // namespace

bool serveReplay(ReplayScript& script, double speed, int stopFd,
                 const std::function<void(const std::string&)>& ready, std::ostream& log) {
  ReplayServer server(script, speed, stopFd, log);
  ready(server.path());
  return server.serve();
}

}  // namespace z3mq
