// `z3mq doctor` as a script sees it: its exit status and report, against fake USB devices with a
// simulated printer behind the node.
#include <gtest/gtest.h>

#include <string>

#include "cli/client_process.h"
#include "cli/json_fields.h"
#include "cli/served_printer.h"
#include "link/linux/umockdev_testbed.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

class ClientDoctor : public UmockdevTest {
 protected:
  // Adds a fake USB device at 1-1 with the 28E9:018A ids, a ttyACM0 node and a driver link to
  // cdc_acm, so the Q470 looks bound to its CDC driver.
  void attachQ470() {
    add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0",
                             "L: driver=../../../../../bus/usb/drivers/cdc_acm\n"));
  }
};

TEST_F(ClientDoctor, NoPrinterExitsFourWithTheNoPrinterFinding) {
  const ClientResult result = runClient({"doctor"});
  EXPECT_EQ(result.status, 4) << result.err;
  // rfind at position 0 tests a prefix: the report must open with the no-printer problem, and
  // still list the Q470 entry as not attached.
  EXPECT_EQ(result.out.rfind("  [problem] no printer is attached\n", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("28E9:018A Q470 (CDC): not attached\n"), std::string::npos);
}

TEST_F(ClientDoctor, PrinterThatAnswersExitsZero) {
  attachQ470();
  ServedPrinter printer(SimOptions{}, printerEnd("/dev/ttyACM0"));

  const ClientResult result = runClient({"--settle", "0", "--json", "doctor"});
  ASSERT_EQ(result.status, 0) << result.err << result.out;
  const Json report = Json::parse(result.out);
  EXPECT_TRUE(report["reachable"]);
  // The test expects the third entry of printers to be the Q470's.
  const Json& q470 = report["printers"][2];
  EXPECT_EQ(q470["node"], "/dev/ttyACM0");
  EXPECT_TRUE(q470["answers"]);
  // The probe is expected as the last finding, after the checks that need no answer.
  const Json& probe = q470["findings"].back();
  EXPECT_EQ(probe["topic"], "probe");
  EXPECT_EQ(probe["status"], "ok");
  EXPECT_EQ(probe["evidence"], "Model Name: Q470");
}

TEST_F(ClientDoctor, PrinterThatStaysSilentExitsFour) {
  attachQ470();
  SimOptions silent;  // a Q470 printer
  silent.faults.muteAll = true;
  ServedPrinter printer(silent, printerEnd("/dev/ttyACM0"));

  // A 200 ms timeout keeps the muted printer's unanswered probe short; its silence is reported as
  // a problem with exit status 4.
  const ClientResult result = runClient({"--settle", "0", "--timeout", "200", "doctor"});
  EXPECT_EQ(result.status, 4) << result.err;
  EXPECT_NE(result.out.find("[problem] /dev/ttyACM0: no answer to ReadModelName"),
            std::string::npos)
      << result.out;
}

}  // namespace
}  // namespace z3mq
