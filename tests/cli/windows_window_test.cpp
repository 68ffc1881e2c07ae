// z3mq-setting-tool.exe under Wine, its own message loop and Win32 link on a simulated Q470:
// the printer's device interface is made present where SetupAPI looks (the prefix's registry),
// its name leads to the simulator's pseudo-terminal, and the arrival is announced to the window.
// A driver program inside the prefix plays the system and the user and reports what the window
// showed; this side serves the printer and checks the report and the window's recording.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/client_process.h"
#include "cli/served_printer.h"
#include "cli/sim_process.h"
#include "cli/wine_device.h"
#include "framed/codec/framed_code.h"
#include "link/linux/unique_fd.h"
#include "record/recording_format.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
namespace fs = std::filesystem;

const fs::path kWindowsBuild = Z3MQ_WINDOWS_BUILD_DIR;
const fs::path kWindowProgram = kWindowsBuild / "src" / "win32gui" / "z3mq-setting-tool.exe";
const fs::path kDriver = kWindowsBuild / "tests" / "win32gui" / "win32gui_window_driver.exe";
// The prefix of the other window tests, whose fonts and display settings this one shares.
const fs::path kDisplayPrefix = kWindowsBuild / "wineprefix-display";

constexpr char kInstance[] = "Z3MQ0001";
constexpr char kInterfaceName[] =
    "\\\\?\\USB#VID_28E9&PID_018A#Z3MQ0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
// A window program's end is not a client's: the program, Wine's desktop and its display start.
constexpr auto kDriverBound = std::chrono::seconds(180);

// Wine's Z: drive is the root.
std::string windowsPath(const fs::path& path) {
  std::string name = "Z:" + path.string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The driver's "name: text" lines; a name may come more than once (log lines).
std::multimap<std::string, std::string> reportLines(const std::string& out) {
  std::multimap<std::string, std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a Windows console's line end
    const auto colon = line.find(": ");
    if (colon != std::string::npos) lines.emplace(line.substr(0, colon), line.substr(colon + 2));
  }
  return lines;
}

std::string only(const std::multimap<std::string, std::string>& lines, const std::string& name) {
  const auto found = lines.find(name);
  return found == lines.end() ? "(none)" : found->second;
}

std::vector<std::uint8_t> bytesOf(const Recording& recording, RecordedEventKind kind) {
  std::vector<std::uint8_t> bytes;
  for (const RecordedEvent& event : recording.events) {
    if (event.kind == kind) bytes.insert(bytes.end(), event.bytes.begin(), event.bytes.end());
  }
  return bytes;
}

// Plays the host's part of a recording against a replay on the pseudo-terminal at path: sends
// what the host wrote, takes every byte the printer sends back, then lets the terminal go.
// Whether the printer's bytes all arrived within the bound.
bool playHostPart(const std::string& path, const Recording& recording) {
  const UniqueFd host(::open(path.c_str(), O_RDWR | O_NOCTTY));
  if (!host.valid()) return false;
  termios raw{};
  ::tcgetattr(host.get(), &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(host.get(), TCSANOW, &raw);
  const std::vector<std::uint8_t> requests = bytesOf(recording, RecordedEventKind::Write);
  if (::write(host.get(), requests.data(), requests.size()) !=
      static_cast<ssize_t>(requests.size())) {
    return false;
  }
  std::size_t expected = bytesOf(recording, RecordedEventKind::Read).size();
  const auto end = std::chrono::steady_clock::now() + kBound;
  while (expected > 0 && std::chrono::steady_clock::now() < end) {
    pollfd ready{host.get(), POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    std::uint8_t chunk[4096];
    const ssize_t got = ::read(host.get(), chunk, sizeof chunk);
    if (got <= 0) return false;
    expected -= std::min(expected, static_cast<std::size_t>(got));
  }
  return expected == 0;
}

bool readChainEnded(ServedPrinter& printer) {
  const std::string last(framedCodeName(FramedCode::ReadBlackMark));
  const auto end = std::chrono::steady_clock::now() + kDriverBound;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < end) {
    ended = printer.waitUntil([&](const SimulatedPrinter& state) {
      return std::any_of(state.events().begin(), state.events().end(), [&](const SimEvent& e) {
        return e.kind == SimEventKind::Request && e.text == last;
      });
    });
  }
  return ended;
}

class WindowsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("Z3MQ_WINEPREFIX", kDisplayPrefix.c_str(), 1);
    for (const fs::path& built : {kWindowProgram, kDriver}) {
      if (!fs::exists(built)) {
        GTEST_SKIP() << built << " is not built (cmake --build --preset windows)";
      }
    }
    // The prefix is made on its first use, before the printer's name is in it: Wine's set-up of
    // a new prefix stalled on it.
    if (!fs::exists(kDisplayPrefix / ".z3mq-ready")) {
      ChildProcess(Z3MQ_WINE_DISPLAY_RUN, {kDriver.string()}, kDriverBound).finish();
    }
    char name[] = "/tmp/z3mq-wine-window-XXXXXX";
    directory_ = ::mkdtemp(name);
  }
  void TearDown() override {
    if (!directory_.empty()) fs::remove_all(directory_);
  }

  fs::path directory_;
};

TEST_F(WindowsWindow, FindsAnArrivingPrinterReadsItRecordsItAndEndsAtOnceWhenClosed) {
  SimOptions options;
  options.family = PrinterFamily::Q470;
  options.linkKind = LinkKind::SerialEmulate;
  ServedPrinter printer(options);
  const WineDevice device(kDisplayPrefix, lowerCase(std::string(kInterfaceName).substr(4)),
                          printer.path());
  const fs::path recordingPath = directory_ / "window.jsonl";
  const fs::path closeNow = directory_ / "close";

  ChildProcess driver(Z3MQ_WINE_DISPLAY_RUN,
                      {kDriver.string(), windowsPath(kWindowProgram), windowsPath(recordingPath),
                       kInstance, windowsPath(closeNow)},
                      kDriverBound);
  // The window is closed once the read chain has reached its last request: a request still on
  // its way when the port is purged would never reach the printer (Wine's port takes a write
  // once the terminal has it, usbser only once the printer has).
  EXPECT_TRUE(readChainEnded(printer));
  std::ofstream{closeNow};
  const ClientResult run = driver.finish();
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const auto report = reportLines(run.out);

  // The search ran on the arrival and found the printer through SetupAPI; the identity was read.
  const auto& identity = options.q470.identity;
  EXPECT_EQ(only(report, "device label"), "Q470");
  EXPECT_EQ(only(report, "link type label"), "Serial Emulate");
  EXPECT_EQ(only(report, "search button"), "Set Offline");
  EXPECT_EQ(only(report, "model name"), "Model Name: " + identity.modelName);
  EXPECT_EQ(only(report, "firmware version"), "FW Version: " + identity.firmwareVersion);
  EXPECT_EQ(only(report, "serial number"), "SN: " + identity.serialNumber);
  // A Q470's arrival is logged as the event line itself.
  const auto logged = report.equal_range("log");
  EXPECT_TRUE(std::any_of(logged.first, logged.second, [](const auto& line) {
    return line.second == std::string("DBT_DEVICEARRIVAL: ") + kInterfaceName;
  })) << run.out;
  // Closing the window cancels the worker's outstanding read instead of waiting for the printer.
  EXPECT_LT(std::stoi(only(report, "ended after close in ms")), 1000) << run.out;
  EXPECT_EQ(only(report, "exit status"), "0");

  const Recording recording = parseRecording(fileContents(recordingPath));
  EXPECT_EQ(recording.header.platform, "windows");
  EXPECT_EQ(recording.header.link, "cdc");
  EXPECT_EQ(recording.header.family, "q470");
  EXPECT_EQ(recording.header.usbId, "28E9:018A");
  EXPECT_EQ(lowerCase(recording.header.device), lowerCase(kInterfaceName));
  EXPECT_EQ(recording.header.model, identity.modelName);
  EXPECT_EQ(recording.header.firmware, identity.firmwareVersion);
  EXPECT_EQ(recording.header.serial, identity.serialNumber);
  ASSERT_FALSE(recording.events.empty());
  EXPECT_EQ(recording.events.front().kind, RecordedEventKind::Open);
  EXPECT_EQ(recording.events.back().kind, RecordedEventKind::Close);
  const std::vector<std::uint8_t> written = bytesOf(recording, RecordedEventKind::Write);
  EXPECT_TRUE(printer.waitForBytes(written.size()));
  EXPECT_EQ(written, printer.received());

  // The Linux simulator replays the window's conversation to its end.
  SimProcess replay({"--replay", recordingPath.string(), "--replay-speed", "0"});
  EXPECT_TRUE(playHostPart(replay.firstLine(), recording));
  const ClientResult served = replay.finish();
  EXPECT_EQ(served.status, 0) << served.err;
  EXPECT_NE(served.err.find("the conversation matched the recording"), std::string::npos)
      << served.err;
}

}  // namespace
}  // namespace z3mq
