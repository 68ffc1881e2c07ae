// The connection doctor's checks against fake USB devices: what it concludes and which fix it
// gives for a missing driver, a node this user may not open, a node someone else holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "link/linux/doctor/connection_doctor.h"
#include "link/linux/doctor/node_access.h"
#include "link/linux/doctor/process_table.h"
#include "link/linux/umockdev_testbed.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

const std::string kCdcDriver = "L: driver=../../../../../bus/usb/drivers/cdc_acm\n";

// Returns the first finding whose topic matches, searching in the order the doctor listed them.
// When no finding matches, it records a non-fatal gtest failure and returns a static placeholder,
// so the caller can still read fields and the test goes on to report its other expectations. The
// reference points into `printer`, so it must not outlive that diagnosis.
const Finding& findingAbout(const PrinterDiagnosis& printer, const std::string& topic) {
  for (const Finding& finding : printer.findings) {
    if (finding.topic == topic) return finding;
  }
  static const Finding none{"(none)", FindingStatus::Ok, "no finding about " + topic, "", ""};
  ADD_FAILURE() << "no finding about " << topic;
  return none;
}

// Matches on the model's product id alone. Rows exist for printers that are not attached (the
// first test walks them with `present` false), so a match does not mean the printer is there. A
// product id missing from the table throws, which gtest reports as a failure of the running test.
const PrinterDiagnosis& diagnosisOf(const ConnectionReport& report, std::uint16_t productId) {
  for (const PrinterDiagnosis& printer : report.printers) {
    if (printer.model->productId == productId) return printer;
  }
  throw std::logic_error("no such printer in the table");
}

// Each test gets a fresh temporary rules directory, used as the doctor's only place to look for
// the udev rule. It is removed before the testbed is torn down.
class ConnectionDoctor : public UmockdevTest {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(rules_);
    UmockdevTest::TearDown();
  }

  // Every access check answers with `accessError` whatever the path: 0 lets the node open, and
  // EACCES refuses it. The rules are looked for only in `rules_`, and processes are read from the
  // real /proc.
  DoctorEnvironment environment(int accessError) {
    return {[accessError](const std::string&) { return accessError; }, {rules_}, "/proc"};
  }
  // Only the file's presence under `kUdevRuleName` matters to these tests; its contents are a
  // placeholder.
  void installRule() { std::ofstream(rules_ / kUdevRuleName) << "# rule\n"; }

  std::filesystem::path rules_ = [] {
    char name[] = "/tmp/z3mq-rules-XXXXXX";
    return std::filesystem::path(::mkdtemp(name));
  }();
};

// With no devices added and no probe given, the only general finding is the missing printer, and
// no table row has findings.
TEST_F(ConnectionDoctor, NoPrinterAttachedIsOneProblemAndNobodyAnswers) {
  const ConnectionReport report = diagnoseConnections(environment(0), {});
  ASSERT_EQ(report.general.size(), 1u);
  EXPECT_EQ(report.general[0].status, FindingStatus::Problem);
  EXPECT_EQ(report.general[0].summary, "no printer is attached");
  for (const PrinterDiagnosis& printer : report.printers) {
    EXPECT_FALSE(printer.present);
    EXPECT_TRUE(printer.findings.empty());
  }
  EXPECT_FALSE(report.anyPrinterAnswers());
}

// Interface class 07 with no driver link is a printer-class interface left unbound. The evidence
// reads as "1-3:1.0 class 07 driver none", and the count of two shows that no node-based finding
// is made when there is no node.
TEST_F(ConnectionDoctor, PrinterClassPrinterWithoutUsblpGetsTheModuleLoaded) {
  add(usbDeviceDescription("1-3", presentIds(0x0FE6, 0x8121), "", "A: bInterfaceClass=07\n"));

  const ConnectionReport report = diagnoseConnections(environment(0), {});
  EXPECT_TRUE(report.general.empty());
  const PrinterDiagnosis& printer = diagnosisOf(report, 0x8121);
  EXPECT_TRUE(printer.present);
  EXPECT_EQ(printer.usbDevice, "1-3");
  EXPECT_TRUE(printer.node.empty());
  const Finding& driver = findingAbout(printer, "driver");
  EXPECT_EQ(driver.status, FindingStatus::Problem);
  EXPECT_EQ(driver.summary, "the usblp module is not loaded");
  EXPECT_EQ(driver.evidence, "1-3:1.0 class 07 driver none");
  EXPECT_EQ(driver.fix, "sudo modprobe usblp");
  EXPECT_EQ(printer.findings.size(), 2u) << "nothing to say about a node that is not there";
}

// The interface name joins the device "1-3" with its first interface, giving 1-3:1.0. The fix
// first unbinds the interface from the driver that holds it and then loads usblp.
TEST_F(ConnectionDoctor, InterfaceBoundToAnotherDriverIsReleasedForUsblp) {
  add(usbDeviceDescription("1-3", presentIds(0x045B, 0x5311), "",
                           "L: driver=../../../../../bus/usb/drivers/usbfs\n"));

  const Finding driver =
      findingAbout(diagnosisOf(diagnoseConnections(environment(0), {}), 0x5311), "driver");
  EXPECT_EQ(driver.summary, "interface 1-3:1.0 is bound to usbfs, not usblp");
  EXPECT_EQ(driver.fix,
            "echo 1-3:1.0 | sudo tee /sys/bus/usb/drivers/usbfs/unbind && sudo modprobe usblp");
}

// Access is refused through the seam: the suite runs as root in CI, where access(2) never says no.
TEST_F(ConnectionDoctor, NodeThisUserCannotOpenGetsTheFixThatFitsTheRule) {
  // The CDC driver link makes the driver finding Ok, so only the rule and access findings vary
  // between the cases below.
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0", kCdcDriver));
  const std::string usbSyspath = usbDeviceSyspath("1-1");

  struct Case {
    const char* name;
    bool ruleInstalled;
    FindingStatus ruleStatus;
    std::string fix;
  };
  // Both cases expect a Warning about the rule; only the fix differs. With no rule file the fix is
  // the install command. With the rule present but the node still refused, the fix is retriggering
  // udev for this USB device's syspath.
  const Case cases[] = {
      {"rule absent", false, FindingStatus::Warning, installRuleCommand()},
      {"rule installed, not applied", true, FindingStatus::Warning, retriggerCommand(usbSyspath)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rule file is never removed between cases, so the table must list "rule absent" first.
    if (c.ruleInstalled) installRule();
    const ConnectionReport report = diagnoseConnections(environment(EACCES), {});
    const PrinterDiagnosis& printer = diagnosisOf(report, 0x018A);
    EXPECT_EQ(printer.node, "/dev/ttyACM0");
    EXPECT_EQ(findingAbout(printer, "driver").status, FindingStatus::Ok);
    EXPECT_EQ(findingAbout(printer, "rule").status, c.ruleStatus);
    const Finding& access = findingAbout(printer, "access");
    EXPECT_EQ(access.status, FindingStatus::Problem);
    EXPECT_EQ(access.summary, "this user cannot open /dev/ttyACM0: Permission denied");
    // Only a fragment is matched, because the rest of the evidence names the user the suite runs
    // as.
    EXPECT_NE(access.evidence.find(", ACL none; user "), std::string::npos) << access.evidence;
    EXPECT_EQ(access.fix, c.fix);
  }
  // The same device with access allowed turns the access finding Ok, which shows that the finding
  // follows the access seam.
  EXPECT_EQ(
      findingAbout(diagnosisOf(diagnoseConnections(environment(0), {}), 0x018A), "access").status,
      FindingStatus::Ok);
}

// A forked child opens the node and keeps it open, so the doctor's scan of /proc finds a holder.
TEST_F(ConnectionDoctor, NodeHeldByAnotherProcessNamesItsPid) {
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0", kCdcDriver));
  // `ready` carries one byte from the child saying whether its open succeeded. The child blocks
  // reading `release` until the parent closes the write end and the read returns end of file.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Opens the node, says so, and holds it until the test closes its end of `release`.
    ::close(release[1]);
    // The child closes its copy of the write end of `release`; otherwise its read would never see
    // end of file.
    const char opened = ::open("/dev/ttyACM0", O_RDWR | O_NOCTTY) >= 0 ? 1 : 0;
    char byte;
    if (::write(ready[1], &opened, 1) == 1) (void)::read(release[0], &byte, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  // Waits up to 10 s for the child's byte. A byte of 0 means the child could not open the node.
  pollfd said{ready[0], POLLIN, 0};
  char opened = 0;
  const bool holding = ::poll(&said, 1, 10000) == 1 && ::read(ready[0], &opened, 1) == 1 && opened;

  // The diagnosis runs only while the child is known to hold the node. Cleanup runs before the
  // assertion below, so a failure there does not leave the child blocked and unreaped.
  const Finding holders =
      holding
          ? findingAbout(diagnosisOf(diagnoseConnections(environment(0), {}), 0x018A), "holders")
          : Finding{};
  ::close(release[1]);
  ::close(ready[0]);
  ::waitpid(holder, nullptr, 0);
  ASSERT_TRUE(holding) << "the child could not open the node";

  EXPECT_EQ(holders.status, FindingStatus::Problem);
  EXPECT_NE(holders.summary.find("/dev/ttyACM0 is held by "), std::string::npos) << holders.summary;
  EXPECT_NE(holders.summary.find("(pid " + std::to_string(holder) + ")"), std::string::npos)
      << holders.summary;
  // The fix is to kill exactly the holder's pid.
  EXPECT_EQ(holders.fix, "kill " + std::to_string(holder));
}

// The probe is handed the node path and the model, and its result alone decides
// `anyPrinterAnswers`. The 7 ms time appears in the success summary, and on failure the probe's
// text follows the node path.
TEST_F(ConnectionDoctor, ProbeDecidesWhetherThePrinterAnswers) {
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0", kCdcDriver));
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered);
    std::string probedNode;
    const ConnectionReport report = diagnoseConnections(
        environment(0), [&](const std::string& node, const PrinterModel& model) {
          probedNode = node;
          EXPECT_EQ(model.productId, 0x018A);
          return ProbeResult{answered, answered ? "Model Name: Q470" : "no answer to ReadModelName",
                             std::chrono::milliseconds(7)};
        });
    EXPECT_EQ(probedNode, "/dev/ttyACM0");
    EXPECT_EQ(report.anyPrinterAnswers(), answered);
    const Finding& probe = findingAbout(diagnosisOf(report, 0x018A), "probe");
    EXPECT_EQ(probe.summary, answered ? "the printer answers its identity request in 7 ms"
                                      : "/dev/ttyACM0: no answer to ReadModelName");
  }
}

TEST_F(ConnectionDoctor, AdvisorGivesTheWorstProblemOfAnAttachedPrinter) {
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0", kCdcDriver));
  // With access allowed there is no advice. When access is refused, the advice is the access
  // finding, put on one line as "summary; fix: fix".
  EXPECT_EQ(LinuxConnectionAdvisor(environment(0)).adviceForUnopenedPrinter(), std::nullopt);
  const std::optional<Finding> advice =
      LinuxConnectionAdvisor(environment(EACCES)).adviceForUnopenedPrinter();
  ASSERT_TRUE(advice.has_value());
  EXPECT_EQ(oneLine(*advice),
            "this user cannot open /dev/ttyACM0: Permission denied; fix: " + installRuleCommand());
}

// A process can end while the doctor reads its files, and the read then fails (ESRCH): it is
// passed over, and the others are still looked at. A folder in place of a file fails the same way.
TEST(ProcessTable, AProcessThatCannotBeReadIsPassedOver) {
  // A fake process table: pid 100 has a directory where its comm file should be, so reading it
  // fails, and pid 200 has a real comm file.
  char name[] = "/tmp/z3mq-proc-XXXXXX";
  const std::filesystem::path proc = ::mkdtemp(name);
  std::filesystem::create_directories(proc / "100" / "comm");
  std::filesystem::create_directories(proc / "200");
  std::ofstream(proc / "200" / "comm") << "ModemManager\n";

  // The unreadable entry is skipped without ending the scan, and the name is matched even though
  // the comm file ends in a newline.
  EXPECT_FALSE(processRunning(proc, "cupsd"));
  EXPECT_TRUE(processRunning(proc, "ModemManager"));
  std::filesystem::remove_all(proc);
}

}  // namespace
}  // namespace z3mq
