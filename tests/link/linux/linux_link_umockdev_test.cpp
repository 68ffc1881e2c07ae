/*
 * Checks USB printer discovery, opening, messaging and hotplug on Linux against a umockdev
 * testbed. Each test adds fake USB devices with a vendor and product id and, optionally, a node
 * under the device's interface. `enumerateUsbPrinters` and `LinuxLink::open` must find the known
 * models and classify each as CDC (/dev/ttyACM0, SerialEmulate) or printer-class (/dev/usb/lp0,
 * ActualUsb). They must also pass over foreign or busy devices. A scripted printer end carries a
 * request out and an answer back to the sink. The hotplug cases inject uevents into a
 * `HotplugMonitor` and use a trailing marker event to know that every earlier uevent has been
 * handled.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "link/linux/hotplug_monitor.h"
#include "link/linux/linux_link.h"
#include "link/linux/pty_printer.h"
#include "link/linux/recording_sink.h"
#include "link/linux/umockdev_testbed.h"
#include "link/linux/usb_discovery.h"
#include "link/test_messages.h"

namespace z3mq {
namespace {

using namespace z3mq::testing;

// Nodes are named relative to the device's interface; the cases expect them under /dev as
// /dev/ttyACM0 and /dev/usb/lp0.
const std::string kCdcNode = "tty/ttyACM0";
const std::string kPrinterClassNode = "usbmisc/lp0";

// The link is closed before the testbed is torn down, so its worker stops while the node still
// exists.
class UmockdevLink : public UmockdevTest {
 protected:
  void SetUp() override {
    UmockdevTest::SetUp();
    link.setMessageSink(&sink);
  }
  void TearDown() override {
    link.close();
    UmockdevTest::TearDown();
  }

  // Members are destroyed in reverse order, so the link goes first and its diagnostics callback
  // and sink pointer stay valid for as long as it lives.
  std::vector<std::string> diagnostics;
  RecordingSink sink;
  LinuxLink link{[this](std::string_view text) { diagnostics.emplace_back(text); }};
};

// `node` is the relative node given to the testbed, and `devnode` is the path discovery must
// report for it.
struct PrinterCase {
  const char* name;
  std::uint16_t vendorId;
  std::uint16_t productId;
  std::string node;
  std::string devnode;
  PrinterFamily family;
  LinkKind linkKind;
  friend void PrintTo(const PrinterCase& c, std::ostream* out) { *out << c.name; }
};

class UmockdevDiscovery : public UmockdevLink, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(UmockdevDiscovery, FindsClassifiesAndOpensThePrinter) {
  const PrinterCase& c = GetParam();
  // The serial attribute becomes part of the interface name, as `usbInterfaceName(..., "SN0042")`
  // shows.
  add(usbDeviceDescription("1-3", presentIds(c.vendorId, c.productId) + "A: serial=SN0042\n",
                           c.node));

  const auto printers = enumerateUsbPrinters();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].nodePath, c.devnode);
  EXPECT_EQ(printers[0].vendorId, c.vendorId);
  EXPECT_EQ(printers[0].productId, c.productId);
  // The model is compared as a pointer, so discovery must hand back the same table entry that
  // `findPrinterModel` returns.
  EXPECT_EQ(printers[0].model, findPrinterModel(c.vendorId, c.productId));
  EXPECT_EQ(printers[0].interfaceName, usbInterfaceName(c.vendorId, c.productId, "SN0042"));

  // `open()` with no path takes the enumerated printer and records its path, model, family and
  // link kind in the session.
  ASSERT_EQ(link.open(), 1);
  EXPECT_EQ(link.session().opened, 1);
  EXPECT_EQ(link.session().devicePath, c.devnode);
  EXPECT_EQ(link.session().deviceModel, printers[0].model);
  EXPECT_EQ(link.session().family, c.family);
  EXPECT_EQ(link.session().linkKind, c.linkKind);
}

// Each family appears once as CDC and once as printer-class, and the vendor and product pair alone
// decides which.
INSTANTIATE_TEST_SUITE_P(
    KnownPrinters, UmockdevDiscovery,
    ::testing::Values(PrinterCase{"Z3mCdc", 0x045B, 0x5310, kCdcNode, "/dev/ttyACM0",
                                  PrinterFamily::Z3M, LinkKind::SerialEmulate},
                      PrinterCase{"Z3mPrinterClass", 0x045B, 0x5311, kPrinterClassNode,
                                  "/dev/usb/lp0", PrinterFamily::Z3M, LinkKind::ActualUsb},
                      PrinterCase{"Q470Cdc", 0x28E9, 0x018A, kCdcNode, "/dev/ttyACM0",
                                  PrinterFamily::Q470, LinkKind::SerialEmulate},
                      PrinterCase{"Q470PrinterClass", 0x0FE6, 0x8121, kPrinterClassNode,
                                  "/dev/usb/lp0", PrinterFamily::Q470, LinkKind::ActualUsb}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UmockdevLink, IgnoresForeignDevicesAndKeepsTheSession) {
  add(usbDeviceDescription("1-1", presentIds(0x2341, 0x0043), kCdcNode));  // a microcontroller
  // Same vendor as a Z3M but a product id that no case lists, so a match needs both ids. The
  // failed open leaves the path and model empty and keeps the family set just before.
  add(usbDeviceDescription("1-2", presentIds(0x045B, 0x5312), kPrinterClassNode));
  link.session().family = PrinterFamily::Z3M;

  EXPECT_TRUE(enumerateUsbPrinters().empty());
  EXPECT_EQ(link.open(), 0);
  EXPECT_TRUE(link.session().devicePath.empty());
  EXPECT_EQ(link.session().deviceModel, nullptr);
  EXPECT_EQ(link.session().family, PrinterFamily::Z3M);
  EXPECT_FALSE(link.portValid());
}

// 1-2 is added before 1-1, yet 1-1 is enumerated and opened first.
TEST_F(UmockdevLink, OfTwoPrintersTheFirstEnumeratedWins) {
  add(usbDeviceDescription("1-2", presentIds(0x28E9, 0x018A), kCdcNode));
  add(usbDeviceDescription("1-1", presentIds(0x045B, 0x5311), kPrinterClassNode));

  const auto printers = enumerateUsbPrinters();
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(printers[0].nodePath, "/dev/usb/lp0");  // sysfs order, not the order of arrival
  ASSERT_EQ(link.open(), 1);
  EXPECT_EQ(link.session().devicePath, "/dev/usb/lp0");
  EXPECT_EQ(link.session().family, PrinterFamily::Z3M);
  EXPECT_EQ(link.session().linkKind, LinkKind::ActualUsb);
}

TEST_F(UmockdevLink, APrinterHeldElsewhereIsPassedOverButRecorded) {
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), kCdcNode));
  // A second link holding the node makes this link's open fail once. The failed open still records
  // the path and gives exactly one "in use" diagnostic.
  LinuxLink holder;
  ASSERT_EQ(holder.open(), 1);

  EXPECT_EQ(link.open(), 0);
  EXPECT_EQ(link.session().devicePath, "/dev/ttyACM0");
  EXPECT_FALSE(link.portValid());
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find("in use by another program"), std::string::npos);

  // A second printer enumerated later is still found.
  add(usbDeviceDescription("1-2", presentIds(0x0FE6, 0x8121), kPrinterClassNode));
  // A later open goes past the busy node to the printer added since.
  ASSERT_EQ(link.open(), 1);
  EXPECT_EQ(link.session().devicePath, "/dev/usb/lp0");
}

TEST_F(UmockdevLink, TalksToAScriptedPrinter) {
  add(usbDeviceDescription("1-1", presentIds(0x28E9, 0x018A), kCdcNode));
  // `printerEnd` gives the far side of the node, where the test reads what the link wrote and
  // writes the printer's answer.
  const int printer = printerEnd("/dev/ttyACM0");
  ASSERT_GE(printer, 0);
  ASSERT_EQ(link.open(), 1);

  const Bytes request{0x1B, 0x1B, 0x45, 0x02, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x3C, 0x4B};
  sendExpectingAnswer(link, request);
  ASSERT_EQ(readPrinterEnd(printer, request.size()), request);
  ASSERT_EQ(::write(printer, kFramedAnswer.data(), kFramedAnswer.size()),
            static_cast<ssize_t>(kFramedAnswer.size()));

  ASSERT_TRUE(sink.waitForMessages(1));
  EXPECT_EQ(sink.messages()[0].kind, MessageKind::Framed);
  EXPECT_EQ(sink.messages()[0].bytes, kFramedAnswer);
  // The framed answer clears the pending response that `sendExpectingAnswer` left.
  EXPECT_EQ(link.session().responsePending, 0);
}

TEST_F(UmockdevLink, RemovalDuringAReadClosesCleanly) {
  add(usbDeviceDescription("1-1", presentIds(0x045B, 0x5310), kCdcNode));
  HotplugMonitor monitor;
  ASSERT_TRUE(monitor.valid());
  const int printer = printerEnd("/dev/ttyACM0");
  ASSERT_EQ(link.open(), 1);
  // Only the first 4 bytes of a legacy message are written, so the link holds a partial message
  // when the device goes away.
  const Bytes firstHalf(kLegacyInfo.begin(), kLegacyInfo.begin() + 4);
  ASSERT_EQ(::write(printer, firstHalf.data(), firstHalf.size()),
            static_cast<ssize_t>(firstHalf.size()));

  // The node is hung up before the removal uevent, and the monitor must then report exactly one
  // removal within 5 s.
  hangUp("/dev/ttyACM0");
  uevent(usbDeviceSyspath("1-1"), "remove");
  pollfd readable{monitor.fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 5000), 1);
  const auto events = monitor.drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, device_event::kRemoveComplete);

  // Close must return within the worker's stop timeout, and the partial message is never
  // delivered.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(link.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, ReceiveWorker::kStopTimeout);
  EXPECT_EQ(link.session().opened, 0);
  EXPECT_FALSE(link.portValid());
  EXPECT_TRUE(sink.messages().empty());
  // The worker may have seen the hang-up before the close: it says so at most once.
  EXPECT_LE(diagnostics.size(), 1u);
  for (const std::string& text : diagnostics) EXPECT_NE(text.find("hung up"), std::string::npos);
}

// `expected` is empty when the uevent must produce no event at all.
struct HotplugCase {
  const char* name;
  std::string idLines;
  std::string node;  // "" or the node under the device's interface, "tty/ttyACM0"
  bool onNode;       // the uevent is the node's, not the usb_device's
  const char* action;
  std::optional<DeviceEvent> expected;
  friend void PrintTo(const HotplugCase& c, std::ostream* out) { *out << c.name; }
};

// Compares only the code and interface name, the two fields these tests set.
bool same(const DeviceEvent& a, const DeviceEvent& b) {
  return a.code == b.code && a.interfaceName == b.interfaceName;
}

class UmockdevHotplug : public UmockdevTest, public ::testing::WithParamInterface<HotplugCase> {};

TEST_P(UmockdevHotplug, TurnsUeventsIntoDeviceEvents) {
  const HotplugCase& c = GetParam();
  add(usbDeviceDescription("1-4", c.idLines, c.node));
  add(usbDeviceDescription("1-9", presentIds(0x046D, 0xC52B)));  // a mouse, as a marker
  // Creating the monitor after the devices are added keeps their own add announcements out of the
  // events read below.
  HotplugMonitor monitor;  // after adding, which announces the devices themselves
  ASSERT_TRUE(monitor.valid());
  const std::string interface = usbDeviceSyspath("1-4") + "/1-4:1.0";
  // These two uevents come before the one under test and must yield nothing; were they reported,
  // `events` would hold more than the case allows.
  uevent(interface, c.action);                // interfaces are not watched
  uevent(usbDeviceSyspath("1-4"), "change");  // neither are other actions
  uevent(c.onNode ? interface + "/" + c.node : usbDeviceSyspath("1-4"), c.action);
  // The mouse's add is always reported, so seeing it means every earlier uevent has been handled.
  uevent(usbDeviceSyspath("1-9"), "add");

  const DeviceEvent marker{device_event::kArrival, usbInterfaceName(0x046D, 0xC52B, "1-9")};
  std::vector<DeviceEvent> events;
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while ((events.empty() || !same(events.back(), marker)) &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd readable{monitor.fd(), POLLIN, 0};
    // Polls in 100 ms slices so the deadline is checked even when nothing arrives.
    if (::poll(&readable, 1, 100) != 1) continue;
    for (DeviceEvent& event : monitor.drain()) events.push_back(std::move(event));
  }
  ASSERT_FALSE(events.empty());
  ASSERT_TRUE(same(events.back(), marker));
  events.pop_back();
  ASSERT_EQ(events.size(), c.expected ? 1u : 0u);
  if (c.expected) {
    EXPECT_EQ(events[0].code, c.expected->code);
    EXPECT_EQ(events[0].interfaceName, c.expected->interfaceName);
  }
}

DeviceEvent arrival(std::uint16_t vendorId, std::uint16_t productId, const std::string& instance) {
  return {device_event::kArrival, usbInterfaceName(vendorId, productId, instance)};
}

DeviceEvent removal(std::uint16_t vendorId, std::uint16_t productId, const std::string& instance) {
  return {device_event::kRemoveComplete, usbInterfaceName(vendorId, productId, instance)};
}

// With a serial the interface name uses it ("Q1"). Without one, the cases expect the port name
// "1-4" in its place.
const std::string kQ470Cdc = presentIds(0x28E9, 0x018A) + "A: serial=Q1\n";

// Known printers are announced by their node's add and removed by their usb_device's remove.
// Foreign devices are announced by their usb_device. On removal the ids come from PRODUCT (hex, as
// 45b/5311 gives 0x045B and 0x5311) or from ID_VENDOR_ID and ID_MODEL_ID; with neither, the event
// carries no name.
INSTANTIATE_TEST_SUITE_P(
    Uevents, UmockdevHotplug,
    ::testing::Values(
        // Before its node exists a printer cannot be opened: its usb_device's add says nothing.
        HotplugCase{"PrinterUsbArrivalIsPassedOver", kQ470Cdc, "tty/ttyACM0", false, "add", {}},
        HotplugCase{"PrinterArrivesWithItsCdcNode", kQ470Cdc, "tty/ttyACM0", true, "add",
                    arrival(0x28E9, 0x018A, "Q1")},
        HotplugCase{"PrinterArrivesWithItsPrinterClassNode", presentIds(0x0FE6, 0x8121),
                    "usbmisc/lp0", true, "add", arrival(0x0FE6, 0x8121, "1-4")},
        HotplugCase{"ArrivalWithoutSerialNamesThePort", presentIds(0x045B, 0x5310), "tty/ttyACM0",
                    true, "add", arrival(0x045B, 0x5310, "1-4")},
        HotplugCase{"ArrivalOfAForeignDevice", presentIds(0x046D, 0xC52B), "", false, "add",
                    arrival(0x046D, 0xC52B, "1-4")},
        // A USB serial adapter is announced by its usb_device, not a second time by its tty.
        HotplugCase{
            "ForeignNodeIsPassedOver", presentIds(0x0403, 0x6001), "tty/ttyUSB0", true, "add", {}},
        HotplugCase{"PrinterNodeRemovalIsPassedOver", kQ470Cdc, "tty/ttyACM0", true, "remove", {}},
        HotplugCase{"PrinterRemovalFromItsUsbDevice", kQ470Cdc, "tty/ttyACM0", false, "remove",
                    removal(0x28E9, 0x018A, "Q1")},
        // Once removed, sysfs is gone: the ids come from what the event carries.
        HotplugCase{"RemovalIdsFromProduct", "E: PRODUCT=45b/5311/100\nE: ID_SERIAL_SHORT=Z9\n", "",
                    false, "remove", removal(0x045B, 0x5311, "Z9")},
        HotplugCase{"RemovalIdsFromVendorAndModel", "E: ID_VENDOR_ID=0fe6\nE: ID_MODEL_ID=8121\n",
                    "", false, "remove", removal(0x0FE6, 0x8121, "1-4")},
        HotplugCase{"RemovalWithoutIdsHasNoName", "", "", false, "remove",
                    DeviceEvent{device_event::kRemoveComplete, std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace z3mq
