#pragma once

// Fake USB devices described for umockdev, for the tests and the benchmarks that run under it.
#include <cstdint>
#include <string>

namespace z3mq::testing {

// Whether libudev and device nodes are redirected into a umockdev testbed in this process.
bool umockdevPreloaded();

// The text description of a USB device with one interface, for umockdev_testbed_add_from_string.
// The device sits at /sys/devices/pci0000:00/usb1/<port>; idLines say how it shows its ids
// (sysfs attributes, PRODUCT, ID_VENDOR_ID/ID_MODEL_ID); node is "" for no device node, or a
// "tty/ttyACM0" or "usbmisc/lp0" style subsystem/name of the node under the interface;
// interfaceLines describe the interface further ("L: driver=...", "A: bInterfaceClass=07").
std::string usbDeviceDescription(const std::string& port, const std::string& idLines,
                                 const std::string& node = "",
                                 const std::string& interfaceLines = "");

// The usual ids of a present device: the sysfs attributes and the kernel's PRODUCT property.
std::string presentIds(std::uint16_t vendorId, std::uint16_t productId);

// The sysfs path of the usb_device at a port.
std::string usbDeviceSyspath(const std::string& port);

// Without the umockdev preload, runs this program again under umockdev-wrapper (once: a second
// pass without it means the wrapper does not work here, and the caller goes on without it).
// ThreadSanitizer is given these suppressions for the preload.
void reexecUnderUmockdevWrapper(int argc, char** argv, const char* tsanSuppressions);

}  // namespace z3mq::testing
