// The built z3mq-printer-sim as a shell script meets it: its standard output, its --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/client_process.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

class SimProcess : public ChildProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& arguments)
      : ChildProcess(Z3MQ_PRINTER_SIM_PATH, arguments) {}

  // The first line of standard output, once it is there.
  std::string firstLine() {
    waitForOutput("\n");
    return output().substr(0, output().find('\n'));
  }
};

// `D=$(z3mq-printer-sim ... | head -1)` and its kin: the path alone on the first line, nothing
// more on standard output, and serving on after the reader of that line went away.
TEST(PrinterSimProcess, ItsOutputIsTheDevicePathAlone) {
  for (const bool readerLeaves : {false, true}) {
    SCOPED_TRACE(readerLeaves ? "reader leaves after the first line" : "reader stays");
    SimProcess sim({"--family", "z3m", "--serial", "SIMSN7"});
    const std::string path = sim.firstLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << sim.output();
    if (readerLeaves) sim.closeOutput();

    const ClientResult info =
        runClient({"--device", path, "--family", "z3m", "--settle", "0", "info"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("SN: SIMSN7"), std::string::npos) << info.out;

    sim.terminate();
    const ClientResult served = sim.finish();
    EXPECT_EQ(served.status, 0);
    EXPECT_EQ(served.out, path + "\n");
    EXPECT_NE(served.err.find("request: "), std::string::npos) << served.err;
  }
}

TEST(PrinterSimProcess, HelpNamesTheChoicesAsTheyAreTyped) {
  const ClientResult help = SimProcess({"--help"}).finish();
  EXPECT_EQ(help.status, 0);
  for (const char* choice : {"--family q470|z3m", "--link cdc|usb", "menu-write"}) {
    EXPECT_NE(help.out.find(choice), std::string::npos) << choice << "\n" << help.out;
  }
  EXPECT_EQ(help.out.find("->"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace z3mq
