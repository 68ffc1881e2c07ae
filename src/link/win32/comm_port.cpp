#include "link/win32/comm_port.h"

#include "link/win32/wide_text.h"

namespace z3mq {
namespace {

constexpr DWORD kQueueSize = 13000;
constexpr DWORD kCommWriteTimeoutMs = 10;
// With only an interval time-out a read waits for its first byte without limit and returns once
// the line has been quiet this long after it.
constexpr DWORD kReadIntervalMs = 1;

}  // namespace

UniqueHandle openOverlapped(const std::string& path, const Diagnostics& diagnostics) {
  UniqueHandle port(::CreateFileW(ansiToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
  if (!port.valid() && diagnostics) {
    const DWORD error = ::GetLastError();
    const bool busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    diagnostics("cannot open " + path + ": " +
                (busy ? std::string("in use by another program") : systemErrorText(error)));
  }
  // A file on a disk (a document given to --device by mistake) never gets a printer's bytes.
  if (port.valid() && ::GetFileType(port.get()) == FILE_TYPE_DISK) {
    if (diagnostics) {
      diagnostics("cannot open " + path +
                  ": it is a file on a disk, not a printer's device (such as COM3)");
    }
    return UniqueHandle();
  }
  return port;
}

void configureCommPort(HANDLE port) {
  ::SetupComm(port, kQueueSize, kQueueSize);
  purgeCommPort(port);
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = kReadIntervalMs;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = kCommWriteTimeoutMs;
  ::SetCommTimeouts(port, &timeouts);
  DCB state{};
  state.DCBlength = sizeof state;
  if (::GetCommState(port, &state)) {
    state.BaudRate = CBR_115200;
    state.ByteSize = 8;
    state.Parity = NOPARITY;
    state.StopBits = ONESTOPBIT;
    ::SetCommState(port, &state);
  }
}

void purgeCommPort(HANDLE port) {
  ::PurgeComm(port, PURGE_TXCLEAR | PURGE_RXCLEAR);
}

bool writeWhole(HANDLE port, std::span<const std::uint8_t> bytes) {
  UniqueHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!done.valid()) return false;
  const auto deadline = std::chrono::steady_clock::now() + Link::kWriteBound;
  while (!bytes.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.get();
    ::ResetEvent(done.get());
    DWORD written = 0;
    if (!::WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped) &&
        ::GetLastError() != ERROR_IO_PENDING) {
      return false;
    }
    if (::WaitForSingleObject(done.get(), static_cast<DWORD>(left.count())) != WAIT_OBJECT_0) {
      ::CancelIoEx(port, &overlapped);
    }
    // Waits for the write to end, also a cancelled one: its OVERLAPPED lives on this stack.
    if (!::GetOverlappedResult(port, &overlapped, &written, TRUE)) return false;
    bytes = bytes.subspan(written);
  }
  return true;
}

}  // namespace z3mq
