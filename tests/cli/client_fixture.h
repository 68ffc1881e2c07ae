#pragma once

// What the client tests share: simulated printers set up by hand or fresh, the client's
// arguments for them, and a fixture with a folder of its own.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/served_printer.h"
#include "framed/codec/frame.h"
#include "framed/codec/network_capability.h"
#include "sim/q470_settings_cases.h"

namespace z3mq::testing {

using Bytes = std::vector<std::uint8_t>;

inline SimOptions simOptions(PrinterFamily family, const std::string& firmware = "V1.00 USEW",
                             LinkKind linkKind = LinkKind::SerialEmulate) {
  SimOptions options;
  options.family = family;
  options.linkKind = linkKind;
  options.q470.identity.firmwareVersion = firmware;
  return options;
}

// Settings of a printer that has been set up by hand: far from what a fresh printer holds.
inline SimOptions configuredOptions(PrinterFamily family, const std::string& firmware,
                                    LinkKind linkKind) {
  SimOptions options = simOptions(family, firmware, linkKind);
  options.q470.printSettings = test::everyValueAtItsLimit();
  NetworkSettings& n = options.q470.network;
  n.ethernet.dhcpMode = kStaticIp;
  n.ethernet.address = ipv4(10, 1, 2, 3);
  n.wifi.ssid = "Lager";
  n.wifi.password = Secret("geheim123");
  n.wifi.securityProtocol = 2;
  n.bluetooth.deviceName = "계산대 3";  // Hangul, two bytes a syllable on the wire
  n.bluetooth.pinCode = Secret("4711");
  options.q470.identity.modelName = "Q470 주방";
  options.z3m.identity.modelName = "Z3M 주방";
  options.z3m.menu = {0x3C, 0x38, 0x13, 0x4A, 0x55, 0x25, 0x29, 0x03, 0x81};
  return options;
}

inline std::vector<std::string> deviceArguments(const std::string& path, PrinterFamily family,
                                                LinkKind linkKind = LinkKind::SerialEmulate,
                                                const char* timeoutMs = "2000") {
  return {"--device",  path,
          "--family",  family == PrinterFamily::Q470 ? "q470" : "z3m",
          "--link",    linkKind == LinkKind::ActualUsb ? "usb" : "cdc",
          "--settle",  "0",
          "--timeout", timeoutMs};
}

inline std::vector<std::string> deviceArguments(const ServedPrinter& printer, PrinterFamily family,
                                                LinkKind linkKind = LinkKind::SerialEmulate,
                                                const char* timeoutMs = "2000") {
  return deviceArguments(printer.path(), family, linkKind, timeoutMs);
}

// The same with answers awaited only briefly, for printers that stay silent.
inline std::vector<std::string> briefly(std::vector<std::string> arguments) {
  *(std::find(arguments.begin(), arguments.end(), "--timeout") + 1) = "300";
  return arguments;
}

inline std::vector<std::string> plus(std::vector<std::string> arguments,
                                     const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

inline Bytes frames(LinkKind linkKind, const std::vector<FramedRequest>& requests) {
  Bytes bytes;
  for (const FramedRequest& request : requests) {
    const Bytes frame = buildFrame(linkKind, request);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

class ClientTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) { return (directory_ / name).string(); }

  std::string writeFile(const std::string& name, const std::string& text) {
    std::ofstream(file(name)) << text;
    return file(name);
  }

  std::filesystem::path directory_ = [] {
    char name[] = "/tmp/z3mq-client-XXXXXX";
    return std::filesystem::path(::mkdtemp(name));
  }();

  // Backups of the writes go to the test's own folder, never to the user's.
  void SetUp() override { ::setenv("XDG_STATE_HOME", file("state").c_str(), 1); }
  void TearDown() override { std::filesystem::remove_all(directory_); }
};

}  // namespace z3mq::testing
