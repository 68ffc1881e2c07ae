#include "link/linux/device_node.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace z3mq {
namespace {

// A printer that has stopped taking data must not hold up closing for longer than this.
constexpr std::chrono::milliseconds kDrainTimeout{1000};
constexpr std::chrono::milliseconds kDrainPoll{2};

std::string reasonText(int error) {
  return std::strerror(error);
}

void reportOpenFailure(const std::string& path, int error, const Diagnostics& diagnostics) {
  if (!diagnostics) return;
  if (error == EACCES || error == EPERM) {
    diagnostics("cannot open " + path + ": " + reasonText(error) +
                "; install the udev rule packaging/60-z3mq-printers.rules (README, "
                "\"Printer access\") and plug the printer in again");
  } else if (error == EBUSY || error == EWOULDBLOCK) {
    diagnostics("cannot open " + path + ": in use by another program");
  } else {
    diagnostics("cannot open " + path + ": " + reasonText(error));
  }
}

// Raw 115200 8N1; flow control stays as the driver has it. Failures are ignored: the printer is
// used whether or not its driver accepts the settings. Called first thing after the open: a new
// ttyACM starts with ECHO on, and what the printer sent while the node was closed arrives with
// the open, so every moment before raw mode may echo it back to the printer.
void makeRaw(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return;
  ::cfmakeraw(&settings);
  ::cfsetispeed(&settings, B115200);
  ::cfsetospeed(&settings, B115200);
  settings.c_cflag &= ~(CSTOPB | PARENB | CSIZE);
  settings.c_cflag |= CS8 | CLOCAL | CREAD;
  ::tcsetattr(fd, TCSANOW, &settings);
}

// What a path that is not a character device is, for the refusal; nullptr for a device.
const char* notADeviceText(mode_t mode) {
  if (S_ISCHR(mode)) return nullptr;
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a device";
}

void refuseAsNoDevice(const std::string& path, const char* what, const Diagnostics& diagnostics) {
  if (diagnostics) {
    diagnostics("cannot open " + path + ": it is " + what +
                ", not a printer's device node (such as /dev/ttyACM0 or /dev/usb/lp0)");
  }
}

// Checked on the open descriptor, so that nothing can swap the path in between; opening a file
// for reading and writing changes nothing in it.
bool isCharacterDevice(int fd, const std::string& path, const Diagnostics& diagnostics) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  const char* what = notADeviceText(status.st_mode);
  if (what != nullptr) refuseAsNoDevice(path, what, diagnostics);
  return what == nullptr;
}

// The kernel's close() waits up to the port's closing wait (30 s by default) for bytes the
// printer has not taken; we bound that wait ourselves. Only a privileged process may change it.
void dropClosingWait(int fd) {
  serial_struct serial{};
  if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
  serial.closing_wait = ASYNC_CLOSING_WAIT_NONE;
  ::ioctl(fd, TIOCSSERIAL, &serial);
}

// While it lives, the calling thread receives a signal every 10 ms, which ends any interruptible
// wait in the kernel, such as the closing wait of a tty. The signal's handler does nothing.
class InterruptingTimer {
 public:
  static constexpr int kSignal = SIGURG;  // ignored by default: a handler that does nothing
                                          // changes nothing else
  InterruptingTimer() {
    struct sigaction action {};
    if (::sigaction(kSignal, nullptr, &action) == 0 &&
        (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN)) {
      action = {};
      action.sa_handler = [](int) {};
      ::sigemptyset(&action.sa_mask);
      ::sigaction(kSignal, &action, nullptr);
    }
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = kSignal;
    event._sigev_un._tid = ::gettid();
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
    armed_ = true;
    const itimerspec every10ms{{0, 10'000'000}, {0, 10'000'000}};
    ::timer_settime(timer_, 0, &every10ms, nullptr);
  }
  ~InterruptingTimer() {
    if (armed_) ::timer_delete(timer_);
  }
  InterruptingTimer(const InterruptingTimer&) = delete;
  InterruptingTimer& operator=(const InterruptingTimer&) = delete;

 private:
  timer_t timer_{};
  bool armed_ = false;
};

}  // namespace

void CloseNode::operator()(int fd) const {
  if (::isatty(fd)) ::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

NodeFd openPrinterNode(const std::string& path, const Diagnostics& diagnostics) {
  NodeFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid() && errno == EISDIR) {
    refuseAsNoDevice(path, notADeviceText(S_IFDIR), diagnostics);
    return {};
  }
  if (!fd.valid()) {
    reportOpenFailure(path, errno, diagnostics);
    return {};
  }
  if (!isCharacterDevice(fd.get(), path, diagnostics)) return {};
  const bool tty = ::isatty(fd.get()) == 1;
  if (tty) makeRaw(fd.get());
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    reportOpenFailure(path, errno, diagnostics);
    return {};
  }
  if (tty) {
    ::ioctl(fd.get(), TIOCEXCL);
    dropClosingWait(fd.get());
    // What arrived before raw mode is stale: it is not an answer to anything we send.
    ::tcflush(fd.get(), TCIOFLUSH);
  }
  return fd;
}

bool writeWhole(DeviceIo& io, int fd, std::span<const std::uint8_t> bytes,
                std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!bytes.empty()) {
    const ssize_t written = io.write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd writable{fd, POLLOUT, 0};
    if (::poll(&writable, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
  }
  return true;
}

void discardTtyQueues(int fd) {
  if (!::isatty(fd)) return;
  // What was written is the printer's (a test line, a reset): it gets a bounded while to leave.
  // Discarding it at once would also drop what a pseudo-terminal's other end has not read yet.
  const auto deadline = std::chrono::steady_clock::now() + kDrainTimeout;
  int queued = 0;
  while (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kDrainPoll);
  }
  ::tcflush(fd, queued > 0 ? TCIOFLUSH : TCIFLUSH);
}

void closePrinterNode(NodeFd& fd) {
  int queued = 0;
  if (!fd.valid() || ::isatty(fd.get()) != 1 || ::ioctl(fd.get(), TIOCOUTQ, &queued) != 0 ||
      queued == 0) {
    fd.reset();
    return;
  }
  // Transfers the printer never took are still pending: a CDC driver keeps them (it cannot
  // discard them on a flush) and close() would wait for them for the port's closing wait.
  InterruptingTimer interrupting;
  fd.reset();
}

}  // namespace z3mq
