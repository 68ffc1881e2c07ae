// The built client with --all and --wait against simulated printers behind fake USB devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "cli/client_process.h"
#include "cli/served_printer.h"
#include "cli/umockdev_client_fixture.h"
#include "link/linux/umockdev_testbed.h"
#include "link/printer_models.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

class ClientAll : public UmockdevClientTest {
 protected:
  ClientAll() : UmockdevClientTest({PrinterFamily::Q470, PrinterFamily::Z3M}) {}
};

TEST_F(ClientAll, ListsAndReportsEveryAttachedPrinter) {
  ServedPrinter q470(printerOptions(PrinterFamily::Q470, "Q470SN1"), printerEnd("/dev/ttyACM0"));
  ServedPrinter z3m(printerOptions(PrinterFamily::Z3M, "Z3MSN2"), printerEnd("/dev/ttyACM1"));

  const ClientResult list = runClient({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "/dev/ttyACM0  28E9:018A  q470  cdc\n"
            "/dev/ttyACM1  045B:5310  z3m  cdc\n");

  const ClientResult info = runClient({"--all", "--json", "--settle", "0", "info"});
  ASSERT_EQ(info.status, 0) << info.err;
  const Json reports = Json::parse(info.out);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["device"], "/dev/ttyACM0");
  EXPECT_EQ(reports[0]["result"]["serialNumber"], "Q470SN1");
  EXPECT_EQ(reports[1]["device"], "/dev/ttyACM1");
  EXPECT_EQ(reports[1]["result"]["serialNumber"], "Z3MSN2");

  // Documents of several printers one after another on standard output make no JSON document.
  const ClientResult toStdout = runClient({"--all", "--settle", "0", "read"});
  EXPECT_EQ(toStdout.status, 2);
  EXPECT_NE(toStdout.err.find("read --all needs -o DIR"), std::string::npos) << toStdout.err;

  const ClientResult read =
      runClient({"--all", "--settle", "0", "read", "-o", directory_.string()});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(savedFiles(), (std::set<std::string>{"Q470_Q470SN1.json", "Z3M-P_Z3MSN2.json"}));
}

class ClientAllOneSerial : public UmockdevClientTest {
 protected:
  ClientAllOneSerial() : UmockdevClientTest({PrinterFamily::Q470, PrinterFamily::Q470}) {}
};

// Two printers with one serial are both saved, each in its own file; a second run replaces
// the files of the first.
TEST_F(ClientAllOneSerial, ReadIntoAFolderNeverOverwritesWithinARun) {
  ServedPrinter first(printerOptions(PrinterFamily::Q470, "SAME"), printerEnd("/dev/ttyACM0"));
  ServedPrinter second(printerOptions(PrinterFamily::Q470, "SAME"), printerEnd("/dev/ttyACM1"));
  for (int run = 0; run < 2; ++run) {
    const ClientResult read =
        runClient({"--all", "--settle", "0", "read", "-o", directory_.string()});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(savedFiles(), (std::set<std::string>{"Q470_SAME.json", "Q470_SAME-2.json"}));
    EXPECT_NE(read.out.find("saved the settings to " + (directory_ / "Q470_SAME-2.json").string()),
              std::string::npos)
        << read.out;
  }
}

TEST_F(ClientAll, ASilentPrinterDoesNotKeepTheOthersFromBeingReported) {
  SimOptions silent = printerOptions(PrinterFamily::Q470, "Q470SN1");
  silent.faults.muteAll = true;
  ServedPrinter q470(silent, printerEnd("/dev/ttyACM0"));
  ServedPrinter z3m(printerOptions(PrinterFamily::Z3M, "Z3MSN2"), printerEnd("/dev/ttyACM1"));

  // Handled at once, so the silent one's wait holds no one back.
  const ClientResult info = runClient({"--all", "--settle", "0", "--timeout", "2000", "info"});
  EXPECT_EQ(info.status, 1);
  EXPECT_NE(info.err.find("/dev/ttyACM0: no answer to ReadModelName"), std::string::npos)
      << info.err;
  EXPECT_NE(info.out.find("== /dev/ttyACM1\nModel Name: Z3M-P\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("SN: Z3MSN2\n"), std::string::npos) << info.out;
}

// A printer behind ids that say otherwise, as with a reflashed printer: --family wins.
TEST_F(ClientAll, TheFamilyGivenWinsOverTheUsbIds) {
  ServedPrinter z3m(printerOptions(PrinterFamily::Z3M, "Z3MSN1"), printerEnd("/dev/ttyACM0"));
  const ClientResult info = runClient(
      {"--device", "/dev/ttyACM0", "--family", "z3m", "--settle", "0", "--timeout", "300", "info"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("SN: Z3MSN1\n"), std::string::npos) << info.out;
}

class ClientMonitor : public UmockdevTest {};

// A technician watching the bench reads each printer that comes and goes, by its name.
TEST_F(ClientMonitor, NamesEachArrivalAndRemoval) {
  ClientProcess monitor({"monitor"});
  ASSERT_TRUE(monitor.waitForError("device events only"));
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0"));
  ASSERT_TRUE(monitor.waitForOutput("\n"));
  unplug(usbDeviceSyspath("1-1"));
  const std::string name = usbInterfaceName(0x28E9, 0x018A, "1-1");
  ASSERT_TRUE(monitor.waitForOutput("removal"));
  monitor.terminate();
  EXPECT_EQ(monitor.finish().out, "arrival " + name + "\nremoval " + name + "\n");
}

class ClientWait : public UmockdevTest {};

// A bench: one printer stays attached while the one beside it is swapped for the next, which
// comes as real drivers bring it: its USB device first, its node a moment later.
TEST_F(ClientWait, RunsTheCommandOnTheNextPrinterPluggedIn) {
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0"));
  add(usbDeviceDescription("1-2", presentIds(0x28E9, 0x018A), "tty/ttyACM1"));
  ServedPrinter attached(printerOptions(PrinterFamily::Q470, "Q470SN1"),
                         printerEnd("/dev/ttyACM0"));

  ClientProcess client({"--wait", "--settle", "0", "info"});
  ASSERT_TRUE(client.waitForError("waiting for the next printer"));
  unplug(usbDeviceSyspath("1-2"));
  add(usbDeviceDescription("1-2", presentIds(0x045B, 0x5310)));
  add("P: " + usbDeviceSyspath("1-2").substr(4) +
      "/1-2:1.0/tty/ttyACM1\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/ttyACM1\n");
  ServedPrinter arrived(printerOptions(PrinterFamily::Z3M, "Z3MSN2"), printerEnd("/dev/ttyACM1"));

  const ClientResult result = client.finish();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.rfind("== /dev/ttyACM1\nModel Name: Z3M-P\n", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("SN: Z3MSN2\n"), std::string::npos) << result.out;
  EXPECT_TRUE(attached.received().empty());
}

}  // namespace
}  // namespace z3mq
