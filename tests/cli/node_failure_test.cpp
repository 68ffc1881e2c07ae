// The client's commands on a real link whose node fails its writes with EIO, as a printer's node
// does when its transfers fail, or accepts them but never completes their transfers, as a
// printer that stopped taking data leaves them.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "cli/cli_error.h"
#include "cli/client_fixture.h"
#include "cli/printer_channel.h"
#include "cli/printer_commands.h"
#include "cli/settings_commands.h"
#include "link/linux/device_io.h"
#include "link/linux/linux_link.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;
using namespace std::chrono_literals;

// Lets a number of writes through, then fails every write with EIO; counts the writes tried.
class FailingWrites : public DeviceIo {
 public:
  explicit FailingWrites(std::size_t passing) : passing_(passing) {}
  std::size_t tried = 0;

  ssize_t write(int fd, const void* bytes, std::size_t size) override {
    ++tried;
    if (passing_ == 0) {
      errno = EIO;
      return -1;
    }
    --passing_;
    return DeviceIo::write(fd, bytes, size);
  }

 private:
  std::size_t passing_;
};

// Takes every write, but the tty's output queue never empties: the transfers stay pending.
class UntakenWrites : public DeviceIo {
 public:
  int outputQueued(int) override { return 64; }
};

struct CommandRun {
  Outcome outcome;
  std::optional<CliError> error;
  std::size_t writesTried = 0;
  std::chrono::steady_clock::duration took{};
};

CommandRun runWith(ServedPrinter& printer, const PrinterCommand& command, DeviceIo& io,
                   PrinterFamily family = PrinterFamily::Q470) {
  LinuxLink link;
  link.setDeviceIo(io);
  PrinterChannel channel(link);
  CommandRun run;
  if (link.openPath(printer.path(), family, LinkKind::SerialEmulate) != 1) {
    ADD_FAILURE() << "cannot open " << printer.path();
    return run;
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    run.outcome = command(channel);
  } catch (const CliError& error) {
    run.error = error;
  }
  run.took = std::chrono::steady_clock::now() - started;
  link.close();
  return run;
}

CommandRun runOn(ServedPrinter& printer, const PrinterCommand& command, std::size_t passingWrites) {
  FailingWrites io(passingWrites);
  CommandRun run = runWith(printer, command, io);
  run.writesTried = io.tried;
  return run;
}

// From the first failed write on nothing more is sent, the request is named, and the command
// ends with the exit code of a printer that did not take it; nothing is reported as done.
TEST_F(ClientTest, ANodeFailingAWriteEndsTheCommandNamingTheRequest) {
  ServedPrinter printer(simOptions(PrinterFamily::Q470));
  const CommandRun chain = runOn(printer, readCommand(2000ms, {}), SIZE_MAX);
  ASSERT_FALSE(chain.error) << chain.error->what();
  const std::size_t readChain = printer.received().size();

  struct Case {
    const char* name;
    PrinterCommand command;
    std::size_t passingWrites;
    const char* refused;
  };
  for (const Case& c :
       {Case{"setting page", printSettingPageCommand(), 0, "PrintSettingPage"},
        Case{"write after its reads",
             writeCommand(2000ms, settingsToWrite(chain.outcome.json), {.force = true}),
             chain.writesTried, "WriteCodePage"}}) {
    SCOPED_TRACE(c.name);
    const std::size_t before = printer.received().size();
    const CommandRun run = runOn(printer, c.command, c.passingWrites);
    // A write reports its own end (with its backup), anything else throws it.
    const ExitCode code = run.error ? run.error->code() : run.outcome.code;
    const std::string message = run.error ? run.error->what() : run.outcome.error;
    EXPECT_EQ(code, ExitCode::NoAnswer) << "reported " << run.outcome.json.dump();
    EXPECT_NE(message.find(std::string("did not take the ") + c.refused), std::string::npos)
        << message;
    const Json reported = run.outcome.json.is_object() ? run.outcome.json : Json::object();
    EXPECT_FALSE(reported.value("changed", false)) << reported.dump();
    EXPECT_TRUE(reported.value("sent", Json::array()).empty()) << reported.dump();
    EXPECT_EQ(run.writesTried, c.passingWrites + 1);
    EXPECT_EQ(printer.received().size() - before, c.passingWrites == 0 ? 0 : readChain);
  }
}

// What no awaited answer proves counts as sent only once the driver says the printer took it: a
// printer whose transfers stay pending ends the command within the write bound, naming the
// request; one that takes them gets the request reported as sent.
TEST_F(ClientTest, UnansweredRequestsAreSentOnlyOnceThePrinterTookThem) {
  struct Case {
    const char* name;
    PrinterFamily family;
    PrinterCommand command;
    const char* request;
    const char* sent;
  };
  for (const Case& c :
       {Case{"print-ascii", PrinterFamily::Q470, printAsciiCommand(), "ASCII test line",
             "sent the ASCII test line"},
        Case{"Q470 print-setting-page", PrinterFamily::Q470, printSettingPageCommand(),
             "PrintSettingPage", "sent the setting page request"},
        Case{"Z3M print-setting-page", PrinterFamily::Z3M, printSettingPageCommand(),
             "setting page request", "sent the setting page request"}}) {
    SCOPED_TRACE(c.name);
    ServedPrinter printer(simOptions(c.family));
    DeviceIo taking;
    const CommandRun taken = runWith(printer, c.command, taking, c.family);
    ASSERT_FALSE(taken.error) << taken.error->what();
    EXPECT_EQ(taken.outcome.lines, std::vector<std::string>{c.sent});

    UntakenWrites untaken;
    const CommandRun run = runWith(printer, c.command, untaken, c.family);
    ASSERT_TRUE(run.error) << "reported " << run.outcome.json.dump();
    EXPECT_EQ(run.error->code(), ExitCode::NoAnswer);
    EXPECT_NE(std::string(run.error->what()).find(std::string("did not take the ") + c.request),
              std::string::npos)
        << run.error->what();
    EXPECT_GE(run.took, Link::kWriteBound);
    EXPECT_LT(run.took, Link::kWriteBound + 1s);
  }
}

// The reset that ends a Z3M write is answered by nothing: a printer that acknowledged the menu
// and then took no more fails the write, naming the reset, with the menu write reported as sent.
TEST_F(ClientTest, AResetThePrinterDoesNotTakeEndsTheWriteNamingIt) {
  ServedPrinter printer(simOptions(PrinterFamily::Z3M));
  DeviceIo taking;
  const CommandRun chain = runWith(printer, readCommand(2000ms, {}), taking, PrinterFamily::Z3M);
  ASSERT_FALSE(chain.error) << chain.error->what();

  UntakenWrites untaken;
  const CommandRun run =
      runWith(printer, writeCommand(2000ms, settingsToWrite(chain.outcome.json), {.force = true}),
              untaken, PrinterFamily::Z3M);
  EXPECT_FALSE(run.error) << run.error->what();  // a write reports its own end
  EXPECT_EQ(run.outcome.code, ExitCode::NoAnswer);
  EXPECT_NE(run.outcome.error.find("did not take the reset request"), std::string::npos)
      << run.outcome.error;
  const Json sent = run.outcome.json.value("sent", Json::array());
  ASSERT_EQ(sent.size(), 1u) << run.outcome.json.dump();
  EXPECT_TRUE(sent[0].get<std::string>().starts_with("menu write request")) << sent.dump();
}

}  // namespace
}  // namespace z3mq
