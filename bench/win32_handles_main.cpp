// z3mq-win32-handles: the Windows client's channel opened, read and closed again and again, with
// the process's handle count (GetProcessHandleCount) and memory before and after. A simulated Q470
// printer answers on a named pipe from a thread of this program, as in the link's Wine tests.
// Usage: z3mq-win32-handles [ROUNDS]; exit 0 when handles and memory stay flat, 1 when not,
// 2 when it cannot run.
#include <windows.h>
// after windows.h
#include <psapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli/printer_commands.h"
#include "cli/printer_runner.h"
#include "sim/simulated_printer.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;

constexpr long kWarmUp = 20;
constexpr SIZE_T kMemorySlack = 512 * 1024;

// The printer's end of a named pipe, served from a thread: each client that connects gets the
// answers of one simulated printer, whose settings live on from one client to the next.
class PipePrinter {
 public:
  PipePrinter()
      : name_("\\\\.\\pipe\\z3mq-handles-" + std::to_string(::GetCurrentProcessId())),
        pipe_(::CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                 nullptr)),
        printer_(SimOptions{}),
        thread_([this] { serve(); }) {}

  ~PipePrinter() {
    stopping_ = true;
    // A client of our own ends the wait for the next one.
    const HANDLE wake = ::CreateFileA(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    thread_.join();
    if (wake != INVALID_HANDLE_VALUE) ::CloseHandle(wake);
    ::CloseHandle(pipe_);
  }

  const std::string& name() const { return name_; }
  bool valid() const { return pipe_ != INVALID_HANDLE_VALUE; }

 private:
  void serve() {
    std::vector<std::uint8_t> bytes(4096);
    while (!stopping_) {
      const bool connected =
          ::ConnectNamedPipe(pipe_, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED;
      // A fresh printer with the settings of the last: its record of events would otherwise
      // grow with every request and be taken for the client's.
      SimOptions options;
      options.q470 = printer_.q470();
      printer_ = SimulatedPrinter(options);
      DWORD got = 0;
      while (connected && !stopping_ &&
             ::ReadFile(pipe_, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
             got > 0) {
        for (const SimWrite& write : printer_.feed({bytes.data(), got})) {
          DWORD written = 0;
          ::WriteFile(pipe_, write.data(), static_cast<DWORD>(write.size()), &written, nullptr);
        }
      }
      ::DisconnectNamedPipe(pipe_);
    }
  }

  const std::string name_;
  const HANDLE pipe_;
  SimulatedPrinter printer_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

struct Sample {
  DWORD handles = 0;
  long threads = 0;
  // Under Wine, GetProcessHandleCount says 0 whatever is open; the Unix descriptors Wine holds
  // for our pipe and event handles tell instead. -1 on Windows itself.
  long unixDescriptors = -1;
  SIZE_T workingSet = 0;
  SIZE_T commit = 0;
};

long threadCount() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  long count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot, &entry); more;
       more = ::Thread32Next(snapshot, &entry)) {
    count += entry.th32OwnerProcessID == ::GetCurrentProcessId();
  }
  ::CloseHandle(snapshot);
  return count;
}

long unixDescriptorCount() {
  WIN32_FIND_DATAA entry{};
  const HANDLE find = ::FindFirstFileA("Z:\\proc\\self\\fd\\*", &entry);
  if (find == INVALID_HANDLE_VALUE) return -1;
  long count = 0;
  do {
    count += entry.cFileName[0] != '.';
  } while (::FindNextFileA(find, &entry));
  ::FindClose(find);
  return count - 1;  // the listing's own
}

Sample sample() {
  Sample now;
  ::GetProcessHandleCount(::GetCurrentProcess(), &now.handles);
  now.threads = threadCount();
  now.unixDescriptors = unixDescriptorCount();
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof memory);
  now.workingSet = memory.WorkingSetSize;
  now.commit = memory.PagefileUsage;
  return now;
}

int run(long rounds) {
  PipePrinter printer;
  if (!printer.valid()) {
    std::fprintf(stderr, "z3mq-win32-handles: cannot create the pipe printer\n");
    return 2;
  }
  const PrinterTarget target{printer.name(), PrinterFamily::Q470, LinkKind::SerialEmulate, true};
  const PrinterCommand read = readCommand(1000ms, {});
  long failures = 0;
  const auto round = [&] {
    // Until the printer's end listens again after the last client, an open would find it busy.
    ::WaitNamedPipeA(printer.name().c_str(), 1000);
    failures += runOnPrinter(&target, {.settle = 0ms}, read).code != ExitCode::Ok;
  };
  for (long i = 0; i < kWarmUp; ++i) round();
  const Sample before = sample();
  for (long i = 0; i < rounds; ++i) round();
  const Sample after = sample();

  std::printf("z3mq-win32-handles: %ld opens, reads and closes after %ld to warm up\n\n", rounds,
              kWarmUp);
  std::printf("| | Before | After |\n|---|---|---|\n");
  std::printf("| Handles (GetProcessHandleCount) | %lu | %lu |\n", before.handles, after.handles);
  std::printf("| Unix descriptors (Wine) | %ld | %ld |\n", before.unixDescriptors,
              after.unixDescriptors);
  std::printf("| Threads | %ld | %ld |\n", before.threads, after.threads);
  std::printf("| Working set | %zu kB | %zu kB |\n", before.workingSet / 1024,
              after.workingSet / 1024);
  std::printf("| Committed memory | %zu kB | %zu kB |\n", before.commit / 1024,
              after.commit / 1024);
  std::printf("| Failed reads | | %ld |\n", failures);
  const bool flat = after.handles == before.handles && after.threads == before.threads &&
                    after.unixDescriptors <= before.unixDescriptors &&
                    after.commit <= before.commit + kMemorySlack &&
                    after.workingSet <= before.workingSet + kMemorySlack;
  std::printf("\nhandles and memory %s\n", flat ? "flat" : "NOT flat");
  return flat && failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace z3mq

int main(int argc, char** argv) {
  return z3mq::run(argc > 1 ? std::atol(argv[1]) : 1000);
}
