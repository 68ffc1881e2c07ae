#include "link/linux/device_node.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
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
// used whether or not its driver accepts the settings.
void configureTty(int fd) {
  ::ioctl(fd, TIOCEXCL);
  termios settings{};
  if (::tcgetattr(fd, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B115200);
    ::cfsetospeed(&settings, B115200);
    settings.c_cflag &= ~(CSTOPB | PARENB | CSIZE);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    ::tcsetattr(fd, TCSANOW, &settings);
  }
  ::tcflush(fd, TCIOFLUSH);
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
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    reportOpenFailure(path, errno, diagnostics);
    return {};
  }
  if (::isatty(fd.get())) configureTty(fd.get());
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

}  // namespace z3mq
