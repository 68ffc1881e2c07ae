#pragma once

// Simulated printers behind fake USB devices, for the client's --all and --wait.
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/client_process.h"
#include "cli/served_printer.h"
#include "link/linux/umockdev_testbed.h"

namespace z3mq::testing {

inline SimOptions printerOptions(PrinterFamily family, const std::string& serial) {
  SimOptions options;
  options.family = family;
  options.q470.identity.firmwareVersion = "V1.00 USEW";
  options.q470.identity.serialNumber = serial;
  options.z3m.identity.serialNumber = serial;
  return options;
}

inline std::string ttyAcm(std::size_t index) {
  return "/dev/ttyACM" + std::to_string(index);
}

// Printers on ttyACM0, ttyACM1, ..., with the ids of the family at each, and a folder of the
// test's own that also holds the backups.
class UmockdevClientTest : public UmockdevTest {
 protected:
  explicit UmockdevClientTest(std::vector<PrinterFamily> families)
      : families_(std::move(families)) {}

  void SetUp() override {
    UmockdevTest::SetUp();
    if (IsSkipped()) return;
    for (std::size_t i = 0; i < families_.size(); ++i) {
      const bool q470 = families_[i] == PrinterFamily::Q470;
      add(usbDeviceDescription("1-" + std::to_string(i + 1),
                               q470 ? presentIds(0x28E9, 0x018A) : presentIds(0x045B, 0x5310),
                               "tty/ttyACM" + std::to_string(i)));
    }
    ::setenv("XDG_STATE_HOME", (directory_ / "state").c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(directory_);
    UmockdevTest::TearDown();
  }

  // A document of the family, read from a printer set up by hand (far from a fresh one's) as a
  // template, for any printer.
  std::string handSetDocument(PrinterFamily family) {
    SimOptions options = printerOptions(family, "HANDSET");
    options.q470.printSettings.printDensity = 2;
    options.q470.network.wifi.ssid = "Shop-Till";
    options.z3m.menu = {0x3C, 0x38, 0x13, 0x4A, 0x55, 0x25, 0x29, 0x03, 0x81};
    ServedPrinter handSet(options);
    const bool q470 = family == PrinterFamily::Q470;
    const std::string path = (directory_ / (q470 ? "q470.json" : "z3m.json")).string();
    const ClientResult read =
        runClient({"--device", handSet.path(), "--family", q470 ? "q470" : "z3m", "--settle", "0",
                   "read", "--template", "-o", path});
    EXPECT_EQ(read.status, 0) << read.err;
    return path;
  }

  std::filesystem::path directory_ = [] {
    char name[] = "/tmp/z3mq-all-XXXXXX";
    return std::filesystem::path(::mkdtemp(name));
  }();

  // The names of the files in directory_.
  std::set<std::string> savedFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::vector<PrinterFamily> families_;
};

}  // namespace z3mq::testing
