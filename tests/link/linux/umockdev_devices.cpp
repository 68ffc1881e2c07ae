/*
 * Builds the text descriptions that a umockdev testbed loads as fake USB devices, and re-runs the
 * test program under umockdev-wrapper when the preload is absent. usbDeviceSyspath puts every
 * device under one fixed USB bus path. usbDeviceDescription takes that path without "/sys" and
 * writes up to three records: the usb_device, the usb_interface "<port>:1.0" below it, and an
 * optional node below the interface. presentIds supplies the id lines. reexecUnderUmockdevWrapper
 * marks the environment before exec so that the re-run does not try again.
 */
#include "link/linux/umockdev_devices.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace z3mq::testing {
namespace {

void addOption(const char* variable, const std::string& option) {
  std::string options = option;
  if (const char* given = std::getenv(variable)) options += std::string(":") + given;
  ::setenv(variable, options.c_str(), 1);
}

}  // namespace

bool umockdevPreloaded() {
  // The preload is found by substring, so any LD_PRELOAD path containing the library name counts.
  const char* preload = std::getenv("LD_PRELOAD");
  return preload != nullptr &&
         std::string_view(preload).find("libumockdev-preload") != std::string_view::npos;
}

std::string usbDeviceSyspath(const std::string& port) {
  return "/sys/devices/pci0000:00/usb1/" + port;
}

std::string presentIds(std::uint16_t vendorId, std::uint16_t productId) {
  char text[128];
  // Example: vendor 0x1a2b and product 0x0003 give idVendor=1a2b and idProduct=0003, padded to
  // four digits, but PRODUCT=1a2b/3/100, unpadded.
  std::snprintf(text, sizeof text, "A: idVendor=%04x\nA: idProduct=%04x\nE: PRODUCT=%x/%x/100\n",
                vendorId, productId, vendorId, productId);
  return text;
}

std::string usbDeviceDescription(const std::string& port, const std::string& idLines,
                                 const std::string& node, const std::string& interfaceLines) {
  // Port "1-1" gives "/devices/pci0000:00/usb1/1-1", the devpath form that the "P:" lines use.
  const std::string device = usbDeviceSyspath(port).substr(4);  // without /sys
  std::string text = "P: " + device + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n" + idLines +
                     "\nP: " + device + "/" + port + ":1.0\nE: SUBSYSTEM=usb\n" +
                     "E: DEVTYPE=usb_interface\n" + interfaceLines;
  if (!node.empty()) {
    const auto slash = node.find('/');
    const std::string subsystem = node.substr(0, slash);
    const std::string name = node.substr(slash + 1);
    // "tty/ttyACM0" yields subsystem tty and /dev/ttyACM0; "usbmisc/lp0" yields subsystem usbmisc
    // and /dev/usb/lp0, because usbmisc names are placed under usb/.
    const std::string devname = subsystem == "usbmisc" ? "usb/" + name : name;
    text += "\nP: " + device + "/" + port + ":1.0/" + node + "\nN: " + devname +
            "\nE: SUBSYSTEM=" + subsystem + "\nE: DEVNAME=/dev/" + devname + "\n";
  }
  return text;
}

void reexecUnderUmockdevWrapper(int argc, char** argv, const char* tsanSuppressions) {
  // The marker is inherited by the re-run program, which then returns here at once and goes on as
  // it is, so the program cannot keep re-executing itself.
  if (std::getenv("Z3MQ_UMOCKDEV_REEXEC") != nullptr) return;
  ::setenv("Z3MQ_UMOCKDEV_REEXEC", "1", 1);
  // The preload comes before the sanitizer runtime; AddressSanitizer must be told that is fine.
  addOption("ASAN_OPTIONS", "verify_asan_link_order=0");
  addOption("TSAN_OPTIONS", std::string("suppressions=") + tsanSuppressions);

  // The original argv follows the wrapper's name, so the wrapper starts the same program with the
  // same arguments. execvp searches PATH and returns only when it fails, and then the caller
  // carries on in this process.
  std::vector<char*> args{const_cast<char*>("umockdev-wrapper")};
  args.insert(args.end(), argv, argv + argc);
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
}

}  // namespace z3mq::testing
