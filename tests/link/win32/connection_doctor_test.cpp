/*
 * Tests diagnoseConnections, which checks each known printer against a scripted view of Windows'
 * device nodes and reports per-printer findings plus general problems. ScriptedCensus supplies the
 * nodes and returns one fixed error for every device opened. A probe callback records which device
 * it is asked to talk to and always answers. Each parameterised case derives its nodes from one
 * healthy serial-emulation node by changing a few fields. The checks cover the worst finding, its
 * summary and fix text, the single device probed (or none), and whether "no printer is attached"
 * is reported.
 */
#include "link/win32/doctor/connection_doctor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace z3mq {
namespace {

// Both names refer to entries of the known-printer table, so pointer arithmetic against
// kKnownPrinters.data() gives their index in the report.
const PrinterModel& kQ470Cdc = kKnownPrinters[2];
const PrinterModel& kQ470Usb = kKnownPrinters[3];

// Windows' device nodes as a script, and what opening a device gives.
class ScriptedCensus final : public DeviceCensus {
 public:
  // Every call to openError gets the same openError, whatever device is named.
  ScriptedCensus(std::vector<PrinterDeviceNode> nodes, DWORD openError)
      : nodes_(std::move(nodes)), openError_(openError) {}

  // Returns a fresh copy on each call, so the code under test cannot change the script.
  std::vector<PrinterDeviceNode> printerNodes() override { return nodes_; }
  // Records the device before answering, so a test can see which names the doctor tried to open
  // and in what order.
  DWORD openError(const std::string& device) override {
    opened.push_back(device);
    return openError_;
  }

  // Every device passed to openError, in call order, duplicates included.
  std::vector<std::string> opened;

 private:
  std::vector<PrinterDeviceNode> nodes_;
  DWORD openError_;
};

// The healthy baseline: a present node on usbser with problem code 0 and port COM5, plus its
// interface path. The model comes first and is read back by the test to pick the diagnosis to
// inspect.
PrinterDeviceNode cdcNode(bool present = true) {
  return {&kQ470Cdc,
          "USB\\VID_28E9&PID_018A\\0001",
          present,
          "usbser",
          0,
          "COM5",
          "\\\\?\\usb#vid_28e9&pid_018a#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"};
}

// Takes the node by value and returns the edited copy, so each case starts from an untouched
// baseline.
template <typename Change>
PrinterDeviceNode changed(PrinterDeviceNode node, Change change) {
  change(node);
  return node;
}

struct DoctorCase {
  const char* name;
  std::vector<PrinterDeviceNode> nodes;
  DWORD openError;
  // The worst finding about the Q470 whose node is scripted (empty topic: none is worse than ok),
  // and words its summary holds.
  std::string worstTopic;
  // A substring the worst finding's summary must contain; it is only checked when worstTopic is
  // set.
  std::string summaryHolds;
  // A substring the worst finding's fix text must contain.
  std::string fixHolds;
  std::string probedDevice;  // empty: never probed
  bool generalProblem;       // "no printer is attached"
};

class WindowsDoctor : public testing::TestWithParam<DoctorCase> {};

// With the probe always answering, a missing answer can only come from the doctor declining to
// probe.
TEST_P(WindowsDoctor, FindsWhatKeepsThePrinterAway) {
  const DoctorCase& c = GetParam();
  ScriptedCensus census(c.nodes, c.openError);
  std::vector<std::string> probed;
  const ConnectionReport report =
      diagnoseConnections(census, [&](const std::string& device, const PrinterModel&) {
        probed.push_back(device);
        return ProbeResult{true, "Model Name: Q470", std::chrono::milliseconds(42)};
      });

  // The report holds one diagnosis per known printer, in table order, even when no node matches
  // that printer.
  ASSERT_EQ(report.printers.size(), kKnownPrinters.size());
  // With no nodes, the Q470 serial-emulation slot is inspected. Otherwise the first node's model
  // is used. For the printer-class case this is kQ470Usb, giving index 3.
  const PrinterModel* model = c.nodes.empty() ? &kQ470Cdc : c.nodes.front().model;
  const PrinterDiagnosis& printer =
      report.printers[static_cast<std::size_t>(model - kKnownPrinters.data())];
  const Finding* worst = worstFinding(printer.findings);
  if (c.worstTopic.empty()) {
    // gtest only evaluates the streamed message when the expectation fails, which here means worst
    // is non-null.
    EXPECT_EQ(worst, nullptr) << worst->summary;
  } else {
    ASSERT_NE(worst, nullptr);
    EXPECT_EQ(worst->topic, c.worstTopic) << worst->summary;
    // find must not return npos, so an empty summaryHolds is satisfied by any summary.
    EXPECT_NE(worst->summary.find(c.summaryHolds), std::string::npos) << worst->summary;
    EXPECT_NE(worst->fix.find(c.fixHolds), std::string::npos) << worst->fix;
  }
  // The probe must run exactly once on probedDevice, or never when that is empty.
  EXPECT_EQ(probed, c.probedDevice.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{c.probedDevice});
  EXPECT_EQ(printer.answers, !c.probedDevice.empty());
  EXPECT_EQ(report.anyPrinterAnswers(), !c.probedDevice.empty());
  // Exactly one general finding is expected when the case sets generalProblem, and none otherwise.
  ASSERT_EQ(report.general.size(), c.generalProblem ? 1u : 0u);
  if (c.generalProblem) {
    EXPECT_EQ(report.general[0].summary, "no printer is attached");
  }
}

// The last constructor argument is the suite name, so each case is reported under its name field.
INSTANTIATE_TEST_SUITE_P(
    Devices, WindowsDoctor,
    testing::Values(
        DoctorCase{"AttachedAndAnswering", {cdcNode()}, ERROR_SUCCESS, "", "", "", "COM5", false},
        DoctorCase{"PrinterClassOpenedByItsInterface",
                   {changed(cdcNode(),
                            [](PrinterDeviceNode& n) {
                              // A printer-class node has no COM port, so the expected probe target
                              // is the node's interface path instead.
                              n.model = &kQ470Usb;
                              n.service = "usbprint";
                              n.portName.clear();
                            })},
                   ERROR_SUCCESS,
                   "",
                   "",
                   "",
                   cdcNode().interfacePath,
                   false},
        // A phantom is remembered, not attached: nothing to open.
        DoctorCase{"OnlyAPhantom", {cdcNode(false)}, ERROR_SUCCESS, "", "", "", "", true},
        DoctorCase{"MovedToWinUsb",
                   {changed(cdcNode(),
                            [](PrinterDeviceNode& n) {
                              // Any service other than usbser is named in the summary. Here it is
                              // WinUSB, and the fix points back to the serial driver.
                              n.service = "WinUSB";
                              n.portName.clear();
                            })},
                   ERROR_SUCCESS,
                   "driver",
                   "bound to WinUSB, not usbser (a third-party tool",
                   "\"USB Serial Device\"",
                   "",
                   false},
        DoctorCase{"NoDriverAtAll",
                   {changed(cdcNode(),
                            [](PrinterDeviceNode& n) {
                              // An empty service means no driver is bound. The doctor does not
                              // probe, because there is no port.
                              n.service.clear();
                              n.portName.clear();
                            })},
                   ERROR_SUCCESS,
                   "driver",
                   "no driver is bound",
                   "Let me pick",
                   "",
                   false},
        // Composite: the device on usbccgp, its first interface on usbser with the port.
        DoctorCase{"CompositeDeviceDrivenThroughItsInterface",
                   {changed(cdcNode(),
                            [](PrinterDeviceNode& n) {
                              // The parent node on usbccgp has no port. A second node carries
                              // usbser and COM5, so no finding is raised and COM5 is probed.
                              n.service = "usbccgp";
                              n.portName.clear();
                            }),
                    changed(cdcNode(),
                            [](PrinterDeviceNode& n) {
                              // A different instance id marks this as a separate interface node of
                              // the same composite device.
                              n.instanceId = "USB\\VID_28E9&PID_018A&MI_00\\6&1&0000";
                            })},
                   ERROR_SUCCESS,
                   "",
                   "",
                   "",
                   "COM5",
                   false},
        DoctorCase{"ProblemCodeTen",
                   {changed(cdcNode(), [](PrinterDeviceNode& n) { n.problemCode = 10; })},
                   ERROR_SUCCESS,
                   "problem",
                   "problem code 10: the device cannot start",
                   "pnputil /restart-device \"USB\\VID_28E9&PID_018A\\0001\"",
                   "COM5",
                   false},
        DoctorCase{"HeldByAnotherProgram",
                   {cdcNode()},
                   ERROR_ACCESS_DENIED,
                   "holders",
                   "COM5 is held by another program",
                   "close the program that has COM5 open",
                   "",
                   false},
        DoctorCase{"NoPortThoughTheDriverIsRight",
                   {changed(cdcNode(), [](PrinterDeviceNode& n) { n.portName.clear(); })},
                   ERROR_SUCCESS,
                   "node",
                   "no COM port",
                   "plug it in again",
                   "",
                   false},
        DoctorCase{"NothingAtAll", {}, ERROR_SUCCESS, "", "", "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the wording and placement of the probe finding and that the port is opened before it is
// probed.
TEST(WindowsDoctor, AnAnswerCarriesItsTime) {
  ScriptedCensus census({cdcNode()}, ERROR_SUCCESS);
  const ConnectionReport report = diagnoseConnections(census, [](const auto&, const auto&) {
    return ProbeResult{true, "Model Name: Q470", std::chrono::milliseconds(42)};
  });
  // Index 2 is kQ470Cdc's slot, which matches cdcNode's model.
  const std::vector<Finding>& findings = report.printers[2].findings;
  ASSERT_FALSE(findings.empty());
  // The probe's finding is appended after the node checks, so it is last.
  EXPECT_EQ(findings.back().topic, "probe");
  // The 42 ms comes straight from the ProbeResult's duration.
  EXPECT_EQ(findings.back().summary, "the printer answers its identity request in 42 ms");
  EXPECT_EQ(report.printers[2].node, "COM5");
  // openError was asked about COM5 exactly once, and that answer let the probe go ahead.
  EXPECT_EQ(census.opened, std::vector<std::string>{"COM5"});
}

}  // namespace
}  // namespace z3mq
