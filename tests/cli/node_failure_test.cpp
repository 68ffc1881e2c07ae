// The client's commands on a real link whose node fails its writes with EIO, as a printer's node
// does when its transfers fail.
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

struct CommandRun {
  Outcome outcome;
  std::optional<CliError> error;
  std::size_t writesTried = 0;
};

CommandRun runOn(ServedPrinter& printer, const PrinterCommand& command, std::size_t passingWrites) {
  FailingWrites io(passingWrites);
  LinuxLink link;
  link.setDeviceIo(io);
  PrinterChannel channel(link);
  CommandRun run;
  if (link.openPath(printer.path(), PrinterFamily::Q470, LinkKind::SerialEmulate) != 1) {
    ADD_FAILURE() << "cannot open " << printer.path();
    return run;
  }
  try {
    run.outcome = command(channel);
  } catch (const CliError& error) {
    run.error = error;
  }
  link.close();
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

}  // namespace
}  // namespace z3mq
