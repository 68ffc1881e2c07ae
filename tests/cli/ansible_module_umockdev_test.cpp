// The Ansible example run as a shop would, with Debian's ansible-core on this machine against
// a printer of each family behind fake USB devices.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/client_process.h"
#include "cli/secret_canaries.h"
#include "cli/served_printer.h"
#include "cli/umockdev_client_fixture.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

// Looks through the simulated printer's events inside inspect. The result is true when any Request
// event's text starts with "Write", as WritePrintDensity does, or equals "menu write request".
bool wroteSomething(ServedPrinter& printer) {
  bool wrote = false;
  printer.inspect([&](const SimulatedPrinter& p) {
    for (const SimEvent& event : p.events()) {
      wrote = wrote || (event.kind == SimEventKind::Request &&
                        (event.text.rfind("Write", 0) == 0 || event.text == "menu write request"));
    }
  });
  return wrote;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// By default each test serves one Q470 and one Z3M family through the base fixture.
class AnsibleModule : public UmockdevClientTest {
 protected:
  explicit AnsibleModule(std::vector<PrinterFamily> families = {PrinterFamily::Q470,
                                                                PrinterFamily::Z3M})
      : UmockdevClientTest(std::move(families)) {}

  void SetUp() override {
    UmockdevClientTest::SetUp();
    // A skip raised in the base SetUp does not stop this override, so the override checks for it
    // and returns early.
    if (IsSkipped()) return;
    // The test is skipped when ansible-playbook cannot even report its version within 60 seconds.
    if (runProgram({"ansible-playbook", "--version"}, std::chrono::seconds(60)).status != 0) {
      GTEST_SKIP() << "ansible-playbook is not installed (Debian: ansible-core)";
    }
    ::setenv("ANSIBLE_LOCAL_TEMP", (directory_ / "ansible").c_str(), 1);
    ::setenv("ANSIBLE_REMOTE_TEMP", (directory_ / "ansible").c_str(), 1);
    ::setenv("ANSIBLE_NOCOLOR", "1", 1);
    // One hand-set settings document per family, shared by every run of the test.
    documents_ = {handSetDocument(PrinterFamily::Q470), handSetDocument(PrinterFamily::Z3M)};
  }

  ClientResult playbook(std::vector<std::string> modes) {
    // These extra variables point the example playbook at this client and the documents. They also
    // pass --settle 0 and a 1000 ms timeout to every client call.
    const Json variables{{"z3mq", clientPath()},
                         {"settings_documents", documents_},
                         {"z3mq_options", {"--settle", "0", "--timeout", "1000"}}};
    // The inventory "localhost," is an inline host list because of its trailing comma, and "-c
    // local" runs the tasks on this machine without SSH.
    std::vector<std::string> words{"ansible-playbook",
                                   "-i",
                                   "localhost,",
                                   "-c",
                                   "local",
                                   std::string(Z3MQ_ANSIBLE_EXAMPLE) + "/provision.yml",
                                   "-e",
                                   variables.dump()};
    // Modes such as --check, --diff or -vvv go after the playbook arguments; each run may take up
    // to 300 seconds.
    words.insert(words.end(), modes.begin(), modes.end());
    return runProgram(words, std::chrono::seconds(300));
  }

  std::vector<std::string> documents_;
};

TEST_F(AnsibleModule, ChecksAndShowsTheDiffThenWritesOnceAndFailsOnAValueNotKept) {
  auto q470 = std::make_unique<ServedPrinter>(printerOptions(PrinterFamily::Q470, "SN0"),
                                              printerEnd(ttyAcm(0)));
  ServedPrinter z3m(printerOptions(PrinterFamily::Z3M, "SN1"), printerEnd(ttyAcm(1)));

  // Check mode with --diff reports the changes for ttyACM0 but must not write to either printer.
  const ClientResult check = playbook({"--check", "--diff"});
  ASSERT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_TRUE(has(check.out, "changed=1")) << check.out;
  EXPECT_TRUE(has(check.out, "/dev/ttyACM0: would change")) << check.out;
  EXPECT_TRUE(has(check.out, "-printing.Printing system.Print density: \"Level1")) << check.out;
  EXPECT_TRUE(has(check.out, "+printing.Printing system.Print density: \"Level3")) << check.out;
  EXPECT_TRUE(has(check.out, "+network.WIFI Info.SSID: \"Shop-Till\"")) << check.out;
  EXPECT_FALSE(wroteSomething(*q470));
  EXPECT_FALSE(wroteSomething(z3m));

  const ClientResult write = playbook({"--diff"});
  ASSERT_EQ(write.status, 0) << write.out << write.err;
  EXPECT_TRUE(has(write.out, "changed=1")) << write.out;
  EXPECT_TRUE(has(write.out, "/dev/ttyACM0 Q470 SN SN0: changed")) << write.out;
  EXPECT_TRUE(has(write.out, "/dev/ttyACM1 Z3M-P SN SN1: changed")) << write.out;
  EXPECT_TRUE(wroteSomething(*q470));
  EXPECT_TRUE(wroteSomething(z3m));

  // A third run against printers that now hold the documents reports changed=0.
  const ClientResult again = playbook({});
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_TRUE(has(again.out, "changed=0")) << again.out;
  EXPECT_TRUE(has(again.out, "/dev/ttyACM1 Z3M-P SN SN1: unchanged")) << again.out;

  SimOptions keepsDensity = printerOptions(PrinterFamily::Q470, "SN0");
  keepsDensity.faults.ignoredWrites = {FramedCode::WritePrintDensity};
  // The old Q470 is destroyed before the new one is served on the same device end.
  q470.reset();
  q470 = std::make_unique<ServedPrinter>(keepsDensity, printerEnd(ttyAcm(0)));
  const ClientResult notKept = playbook({});
  // This printer acknowledges WritePrintDensity but keeps Level1, so the run fails and names the
  // kept value.
  EXPECT_NE(notKept.status, 0);
  EXPECT_TRUE(has(notKept.out, "failed=1")) << notKept.out;
  EXPECT_TRUE(has(notKept.out, "/dev/ttyACM0 (SN SN0): the printer kept Print density = Level1"))
      << notKept.out;
}

class AnsibleModuleWithoutPrinters : public AnsibleModule {
 protected:
  // An empty family list means no printer devices exist for the run.
  AnsibleModuleWithoutPrinters() : AnsibleModule({}) {}
};

TEST_F(AnsibleModuleWithoutPrinters, FailsTheTaskAndItsDocumentationRenders) {
  const ClientResult none = playbook({});
  EXPECT_NE(none.status, 0);
  EXPECT_TRUE(has(none.out, "no printer attached to this host")) << none.out;

  // ansible-doc is pointed at the example's library directory to render the module's
  // documentation.
  const ClientResult doc = runProgram(
      {"ansible-doc", "-M", std::string(Z3MQ_ANSIBLE_EXAMPLE) + "/library", "z3mq_printers"},
      std::chrono::seconds(120));
  ASSERT_EQ(doc.status, 0) << doc.err;
  EXPECT_TRUE(has(doc.out, "check mode")) << doc.out;
  EXPECT_TRUE(has(doc.out, "EXAMPLES")) << doc.out;
  EXPECT_TRUE(has(doc.out, "RETURN VALUES")) << doc.out;
}

// The printer's password and the document's never show in what Ansible prints, as text or as
// hex: a check, a printer that does not keep the new one, a real run, all at -vvv, which prints
// the module's arguments and results whole.
TEST_F(AnsibleModule, ShowsNoSecretInAnyRun) {
  Json document = Json::parse(fileContents(documents_[0]));
  // The document password is written only into the first document, the Q470's.
  document["network"]["WIFI Info"]["Password"] = kDocumentPassword;
  std::ofstream(documents_[0]) << document.dump(2);
  ServedPrinter z3m(printerOptions(PrinterFamily::Z3M, "SN1"), printerEnd(ttyAcm(1)));

  struct Run {
    std::vector<std::string> modes;
    bool keepsTheOldPassword;
    int status;
    const char* shows;
  };
  for (const Run& run : {Run{{"--check", "--diff", "-vvv"},
                             false,
                             0,
                             "+network.WIFI Info.Password: \"******** (changed)\""},
                         Run{{"--diff", "-vvv"},
                             true,
                             2,
                             "Password = ********, not the document's"},
                         Run{{"--diff", "-vvv"}, false, 0, "changed=1"}}) {
    SimOptions options = printerOptions(PrinterFamily::Q470, "SN0");
    options.q470.network.wifi.password = Secret(kPrinterPassword);
    // Each run gets a fresh Q470 holding kPrinterPassword. When the printer keeps its old password
    // it ignores WriteWifiSettings, so the run ends with status 2.
    if (run.keepsTheOldPassword) options.faults.ignoredWrites = {FramedCode::WriteWifiSettings};
    ServedPrinter q470(options, printerEnd(ttyAcm(0)));
    const ClientResult result = playbook(run.modes);
    EXPECT_EQ(result.status, run.status) << result.out << result.err;
    EXPECT_TRUE(has(result.out, run.shows)) << result.out;
    // Ansible's no_log placeholder must appear, showing the password argument was masked.
    EXPECT_TRUE(has(result.out, "VALUE_SPECIFIED_IN_NO_LOG_PARAMETER")) << result.out;
    // leaked must find none of kAllSecrets in either stream, whether as text or as hex.
    EXPECT_EQ(leaked(result.out + result.err, kAllSecrets), std::nullopt)
        << result.out << result.err;
  }
}

}  // namespace
}  // namespace z3mq
