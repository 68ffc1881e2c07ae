// z3mq.exe under Wine against a simulated printer whose pseudo-terminal is a COM port of the Wine
// prefix: Wine opens it with CreateFileW and drives it through the port state and time-outs, as
// Windows drives a CDC printer. The Windows client must send what the Linux client sends.
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/client_process.h"
#include "cli/served_printer.h"
#include "cli/wine_device.h"
#include "record/recording_format.h"
#include "settings/json_fields.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
namespace fs = std::filesystem;

const fs::path kWindowsBuild = Z3MQ_WINDOWS_BUILD_DIR;
const fs::path kWindowsClient = kWindowsBuild / "src" / "cli" / "z3mq.exe";
const fs::path kWinePrefix = kWindowsBuild / "wineprefix";
ClientResult runWindowsClient(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{kWindowsClient.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  ChildProcess client(Z3MQ_WINE_RUN, words);
  return client.finish();
}

// A COM port of the Wine prefix that leads to a pseudo-terminal while it lives.
class WineComPort {
 public:
  WineComPort(int number, const std::string& target)
      : name_("COM" + std::to_string(number)),
        device_(kWinePrefix, "com" + std::to_string(number), target) {}

  const std::string& name() const { return name_; }

 private:
  std::string name_;
  WineDevice device_;
};

// The prefix (and its dosdevices folder, where COM ports go) exists once Wine has run.
void startWine() {
  ::setenv("Z3MQ_WINEPREFIX", kWinePrefix.c_str(), 1);
  const ClientResult version = runWindowsClient({"--version"});
  ASSERT_EQ(version.status, 0) << version.err;
}

SimOptions printerOptions(PrinterFamily family, bool configured) {
  SimOptions options;
  options.family = family;
  options.linkKind = LinkKind::SerialEmulate;
  options.q470.identity.firmwareVersion = "V1.00 USEW";
  if (configured) {
    options.q470.network.wifi.ssid = "Lager";
    options.q470.network.bluetooth.deviceName = "Kasse";
    options.z3m.menu = {0x3C, 0x38, 0x13, 0x4A, 0x55, 0x25, 0x29, 0x03, 0x81};
  }
  return options;
}

Json parsedFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// What one client did with a configured printer (info, read to a file) and a fresh one (write of
// that file), and the bytes each printer received.
struct Session {
  Json identity;
  Json document;
  std::vector<std::uint8_t> sentToSource;
  std::vector<std::uint8_t> sentToTarget;
};

struct FamilyCase {
  const char* name;
  PrinterFamily family;
  int comPort;
};

class WindowsClient : public ::testing::TestWithParam<FamilyCase> {
 protected:
  void SetUp() override {
    if (!fs::exists(kWindowsClient)) {
      GTEST_SKIP() << kWindowsClient << " is not built (cmake --build --preset windows)";
    }
    char name[] = "/tmp/z3mq-wine-XXXXXX";
    directory_ = ::mkdtemp(name);
    startWine();
  }
  void TearDown() override {
    if (!directory_.empty()) fs::remove_all(directory_);
  }

  std::vector<std::string> arguments(const std::string& device,
                                     std::vector<std::string> command) const {
    std::vector<std::string> words{
        "--device", device, "--family",  std::string(familyKey(GetParam().family)),
        "--settle", "0",    "--timeout", "3000"};
    words.insert(words.end(), command.begin(), command.end());
    return words;
  }

  // How the client names the file: the Windows client by its drive letter path (Wine's Z: is
  // the root), since a word starting with '/' is an option to a Windows program.
  template <typename Run, typename Device>
  Session session(const std::string& client, Run run, Device device, bool windowsPath) {
    Session result;
    const fs::path saved = directory_ / (client + ".json");
    std::string savedName = saved.string();
    if (windowsPath) {
      std::replace(savedName.begin(), savedName.end(), '/', '\\');
      savedName = "Z:" + savedName;
    }
    ServedPrinter source(printerOptions(GetParam().family, true));
    {
      const auto port = device(source);
      const ClientResult info = run(arguments(port->name(), {"--json", "info"}));
      EXPECT_EQ(info.status, 0) << client << ": " << info.err;
      if (info.status == 0) result.identity = Json::parse(info.out);
      const ClientResult read = run(arguments(port->name(), {"read", "-o", savedName}));
      EXPECT_EQ(read.status, 0) << client << ": " << read.err;
    }
    if (fs::exists(saved)) result.document = parsedFile(saved);
    result.sentToSource = source.received();

    ServedPrinter target(printerOptions(GetParam().family, false));
    {
      const auto port = device(target);
      const ClientResult write = run(arguments(port->name(), {"write", savedName}));
      EXPECT_EQ(write.status, 0) << client << ": " << write.err;
    }
    result.sentToTarget = target.received();
    return result;
  }

  fs::path directory_;
};

// The Linux client opens the pseudo-terminal by its own name.
struct PtyName {
  std::string path;
  const std::string& name() const { return path; }
};

TEST_P(WindowsClient, ReadsAndWritesThePrinterWithTheLinuxClientsBytes) {
  const Session onLinux = session(
      "linux", runClient,
      [](const ServedPrinter& printer) {
        return std::make_unique<PtyName>(PtyName{printer.path()});
      },
      false);
  const Session onWindows = session(
      "windows", runWindowsClient,
      [&](const ServedPrinter& printer) {
        return std::make_unique<WineComPort>(GetParam().comPort, printer.path());
      },
      true);

  ASSERT_FALSE(onLinux.sentToSource.empty());
  EXPECT_EQ(onWindows.identity, onLinux.identity);
  EXPECT_EQ(onWindows.document, onLinux.document);
  EXPECT_EQ(onWindows.sentToSource, onLinux.sentToSource);
  EXPECT_EQ(onWindows.sentToTarget, onLinux.sentToTarget);
}

INSTANTIATE_TEST_SUITE_P(Families, WindowsClient,
                         ::testing::Values(FamilyCase{"Q470", PrinterFamily::Q470, 41},
                                           FamilyCase{"Z3m", PrinterFamily::Z3M, 42}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pseudo-terminal whose output is stopped: nothing written to it is ever taken, as by a printer
// that stopped reading.
class StoppedPort {
 public:
  StoppedPort() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::tcflow(slave_, TCOOFF);
  }
  ~StoppedPort() {
    ::close(slave_);
    ::close(master_);
  }
  std::string path() const { return ::ptsname(master_); }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// usbser and usbprint complete an overlapped write only once the printer took the bytes, and
// Wine's COM port on a stopped terminal holds the write the same way: the Windows client ends a
// request nobody answers at the write bound, names it and never calls it sent.
TEST(WindowsClientStoppedPrinter, UnansweredRequestsFailNamingTheRequest) {
  if (!fs::exists(kWindowsClient)) {
    GTEST_SKIP() << kWindowsClient << " is not built (cmake --build --preset windows)";
  }
  startWine();
  struct Case {
    const char* family;
    const char* command;
    const char* request;
  };
  for (const Case& c : {Case{"q470", "print-ascii", "ASCII test line"},
                        Case{"q470", "print-setting-page", "PrintSettingPage"},
                        Case{"z3m", "print-setting-page", "setting page request"}}) {
    SCOPED_TRACE(std::string(c.family) + " " + c.command);
    StoppedPort stopped;
    const WineComPort port(43, stopped.path());
    const ClientResult run = runWindowsClient(
        {"--device", port.name(), "--family", c.family, "--settle", "0", c.command});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(std::string("did not take the ") + c.request), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("sent"), std::string::npos) << run.out;
  }
}

// The doctor on a COM port named by hand: whether it opens and the printer behind it answers,
// with its time; one that takes nothing is no printer.
TEST(WindowsClientDoctor, OnAComPortTellsWhetherThePrinterAnswers) {
  if (!fs::exists(kWindowsClient)) {
    GTEST_SKIP() << kWindowsClient << " is not built (cmake --build --preset windows)";
  }
  startWine();
  ServedPrinter printer(printerOptions(PrinterFamily::Q470, true));
  StoppedPort stopped;
  struct Case {
    const char* name;
    std::string target;
    int status;
    bool answered;
  };
  for (const Case& c : {Case{"answering", printer.path(), 0, true},
                        Case{"taking nothing", stopped.path(), 4, false}}) {
    SCOPED_TRACE(c.name);
    const WineComPort port(44, c.target);
    const ClientResult doctor =
        runWindowsClient({"--device", port.name(), "--family", "q470", "--settle", "0", "--timeout",
                          "1000", "--json", "doctor"});
    EXPECT_EQ(doctor.status, c.status) << doctor.err;
    const Json report = Json::parse(doctor.out);
    EXPECT_EQ(report["device"], port.name());
    EXPECT_EQ(report["answered"], c.answered) << report.dump();
    EXPECT_TRUE(report["milliseconds"].is_number()) << report.dump();
  }
}

// Wine's SetupAPI lists no USB device: the doctor walks it all the same, says that no printer is
// attached and exits as on Linux when none answers.
TEST(WindowsClientDoctor, WithoutAPrinterSaysSoAndExitsWithNoPrinter) {
  if (!fs::exists(kWindowsClient)) {
    GTEST_SKIP() << kWindowsClient << " is not built (cmake --build --preset windows)";
  }
  startWine();
  const ClientResult doctor = runWindowsClient({"--json", "doctor"});
  EXPECT_EQ(doctor.status, 4) << doctor.err;
  const Json report = Json::parse(doctor.out);
  ASSERT_EQ(report["findings"].size(), 1u);
  EXPECT_EQ(report["findings"][0]["summary"], "no printer is attached");
  EXPECT_EQ(report["printers"].size(), 4u);
  EXPECT_EQ(report["reachable"], false);
}

// Ctrl-C (Wine turns SIGINT into the console's Ctrl-C event) while the client waits for an
// answer: it stops there, says so, saves its recording whole and exits 130.
TEST(WindowsClientInterrupt, CtrlCStopsBetweenRequestsAndKeepsTheRecording) {
  if (!fs::exists(kWindowsClient)) {
    GTEST_SKIP() << kWindowsClient << " is not built (cmake --build --preset windows)";
  }
  startWine();
  SimOptions mute = printerOptions(PrinterFamily::Q470, false);
  mute.faults.muteAll = true;
  ServedPrinter printer(mute);
  const WineComPort port(45, printer.path());
  char name[] = "/tmp/z3mq-wine-XXXXXX";
  const fs::path directory = ::mkdtemp(name);
  const fs::path recording = directory / "talk.jsonl";
  std::string recordingName = "Z:" + recording.string();
  std::replace(recordingName.begin(), recordingName.end(), '/', '\\');

  ChildProcess client(Z3MQ_WINE_RUN,
                      {kWindowsClient.string(), "--device", port.name(), "--family", "q470",
                       "--settle", "0", "--timeout", "60000", "--record", recordingName, "info"});
  ASSERT_TRUE(printer.waitForBytes(13));  // the ReadModelName request
  client.interrupt();
  const ClientResult result = client.finish();
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_NE(result.err.find("interrupted while waiting for the answer to the ReadModelName"),
            std::string::npos)
      << result.err;
  try {
    const Recording saved = parseRecording(fileContents(recording));
    EXPECT_EQ(saved.header.exitStatus, 130);
    EXPECT_EQ(saved.header.platform, "windows");
  } catch (const RecordingError& error) {
    ADD_FAILURE() << recording << ": " << error.what();
  }
  fs::remove_all(directory);
}

}  // namespace
}  // namespace z3mq
