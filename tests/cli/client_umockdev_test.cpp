// The built client with --all against two simulated printers behind fake USB devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "cli/client_process.h"
#include "cli/served_printer.h"
#include "link/linux/umockdev_testbed.h"
#include "settings/json_fields.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

SimOptions printerOptions(PrinterFamily family, const std::string& serial) {
  SimOptions options;
  options.family = family;
  options.q470.identity.serialNumber = serial;
  options.z3m.identity.serialNumber = serial;
  return options;
}

// Printers on ttyACM0 and ttyACM1, with the ids of the family at each.
class UmockdevClientTest : public UmockdevTest {
 protected:
  UmockdevClientTest(PrinterFamily first, PrinterFamily second) : families_{first, second} {}

  void SetUp() override {
    UmockdevTest::SetUp();
    if (IsSkipped()) return;
    for (int i = 0; i < 2; ++i) {
      const bool q470 = families_[i] == PrinterFamily::Q470;
      add(usbDeviceDescription("1-" + std::to_string(i + 1),
                               q470 ? presentIds(0x28E9, 0x018A) : presentIds(0x045B, 0x5310),
                               "tty/ttyACM" + std::to_string(i)));
    }
  }
  void TearDown() override {
    std::filesystem::remove_all(directory_);
    UmockdevTest::TearDown();
  }

  std::filesystem::path directory_ = [] {
    char name[] = "/tmp/z3mq-all-XXXXXX";
    return std::filesystem::path(::mkdtemp(name));
  }();

  std::set<std::string> savedFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  PrinterFamily families_[2];
};

class ClientAll : public UmockdevClientTest {
 protected:
  ClientAll() : UmockdevClientTest(PrinterFamily::Q470, PrinterFamily::Z3M) {}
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

  const ClientResult read =
      runClient({"--all", "--settle", "0", "read", "-o", directory_.string()});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(savedFiles(), (std::set<std::string>{"Q470_Q470SN1.json", "Z3M-P_Z3MSN2.json"}));
}

class ClientAllOneSerial : public UmockdevClientTest {
 protected:
  ClientAllOneSerial() : UmockdevClientTest(PrinterFamily::Q470, PrinterFamily::Q470) {}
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

  const ClientResult info = runClient({"--all", "--settle", "0", "--timeout", "300", "info"});
  EXPECT_EQ(info.status, 1);
  EXPECT_NE(info.err.find("/dev/ttyACM0: no answer to ReadModelName"), std::string::npos)
      << info.err;
  EXPECT_NE(info.out.find("== /dev/ttyACM1\nModel Name: Z3M-P\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("SN: Z3MSN2\n"), std::string::npos) << info.out;
}

// The Ansible example run as a shop would, against this machine with two attached printers: the
// first run writes both, the second finds nothing to change.
class AnsibleExample : public UmockdevClientTest {
 protected:
  AnsibleExample() : UmockdevClientTest(PrinterFamily::Q470, PrinterFamily::Q470) {}
};

TEST_F(AnsibleExample, ProvisionsEveryPrinterOnce) {
  if (runProgram({"ansible-playbook", "--version"}, std::chrono::seconds(60)).status != 0) {
    GTEST_SKIP() << "ansible-playbook is not installed (Debian: ansible-core)";
  }
  ServedPrinter first(printerOptions(PrinterFamily::Q470, "Q470SN1"), printerEnd("/dev/ttyACM0"));
  ServedPrinter second(printerOptions(PrinterFamily::Q470, "Q470SN2"), printerEnd("/dev/ttyACM1"));
  ::setenv("XDG_STATE_HOME", (directory_ / "state").c_str(), 1);
  ::setenv("ANSIBLE_LOCAL_TEMP", (directory_ / "ansible").c_str(), 1);
  ::setenv("ANSIBLE_REMOTE_TEMP", (directory_ / "ansible").c_str(), 1);
  ::setenv("ANSIBLE_NOCOLOR", "1", 1);
  const std::string examples = Z3MQ_ANSIBLE_EXAMPLE;
  const auto run = [&] {
    return runProgram(
        {"ansible-playbook", "-i", "localhost,", "-c", "local", examples + "/provision.yml", "-e",
         "z3mq=" + clientPath(), "-e", "settings_document=" + examples + "/shop.json", "-e",
         "remote_document=" + (directory_ / "shop.json").string(), "-e",
         R"({"z3mq_options": ["--settle", "0"]})"},
        std::chrono::seconds(300));
  };

  const ClientResult once = run();
  ASSERT_EQ(once.status, 0) << once.out << once.err;
  EXPECT_NE(once.out.find("changed=2"), std::string::npos) << once.out;
  for (const char* device :
       {"/dev/ttyACM0 Q470 SN Q470SN1: changed", "/dev/ttyACM1 Q470 SN Q470SN2: changed"}) {
    EXPECT_NE(once.out.find(device), std::string::npos) << device << " in\n" << once.out;
  }
  EXPECT_FALSE(std::filesystem::exists(directory_ / "shop.json"))
      << "the document, Wi-Fi password and all, is removed from the host";
  const ClientResult twice = run();
  ASSERT_EQ(twice.status, 0) << twice.out << twice.err;
  EXPECT_NE(twice.out.find("changed=0"), std::string::npos) << twice.out;
  EXPECT_NE(twice.out.find("/dev/ttyACM1 Q470 SN Q470SN2: unchanged"), std::string::npos)
      << twice.out;
}

class ClientWait : public UmockdevTest {};

// A bench: one printer stays attached, the next is plugged in while the client waits.
TEST_F(ClientWait, RunsTheCommandOnTheNextPrinterPluggedIn) {
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), "tty/ttyACM0"));
  ServedPrinter attached(printerOptions(PrinterFamily::Q470, "Q470SN1"),
                         printerEnd("/dev/ttyACM0"));

  ClientProcess client({"--wait", "--settle", "0", "info"});
  ASSERT_TRUE(client.waitForError("waiting for the next printer"));
  add(usbDeviceDescription("1-2", presentIds(0x045B, 0x5310), "tty/ttyACM1"));
  ServedPrinter arrived(printerOptions(PrinterFamily::Z3M, "Z3MSN2"), printerEnd("/dev/ttyACM1"));
  uevent(usbDeviceSyspath("1-2"), "add");

  const ClientResult result = client.finish();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.rfind("== /dev/ttyACM1\nModel Name: Z3M-P\n", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("SN: Z3MSN2\n"), std::string::npos) << result.out;
  EXPECT_TRUE(attached.received().empty());
}

}  // namespace
}  // namespace z3mq
