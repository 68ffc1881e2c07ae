#include "link/linux/linux_link.h"

#include "link/linux/device_node.h"
#include "link/linux/usb_discovery.h"
#include "link/receiving.h"

namespace z3mq {

std::unique_ptr<DeviceLink> makeDeviceLink(Diagnostics diagnostics) {
  return std::make_unique<LinuxLink>(std::move(diagnostics));
}

LinuxLink::LinuxLink(Diagnostics diagnostics) : diagnostics_(std::move(diagnostics)) {}

LinuxLink::~LinuxLink() {
  // A handler that was running when the link closed has returned by now: the workers set aside
  // are joined with the link.
  close();
}

void LinuxLink::replaceDiscovery(std::string path, const PrinterModel& model) {
  fixedPath_ = std::move(path);
  fixedModel_ = &model;
}

int LinuxLink::open() {
  if (session().opened) return 1;
  if (fixedModel_ != nullptr) {
    session().deviceModel = fixedModel_;
    return openPath(fixedPath_, fixedModel_->family, fixedModel_->linkKind);
  }
  NodeFd device = findUsbPrinter(session(), diagnostics_);
  // Without a printer found now, a path recorded earlier is not reopened: on Linux a node name
  // is reused by whatever device comes next.
  if (!device.valid()) return 0;
  session().family = session().deviceModel->family;
  session().linkKind = session().deviceModel->linkKind;
  return start(std::move(device));
}

int LinuxLink::openPath(const std::string& path, PrinterFamily family, LinkKind linkKind) {
  if (session().opened) return 1;
  session().devicePath = path;
  NodeFd device = openPrinterNode(path, diagnostics_);
  if (!device.valid()) return 0;
  session().family = family;
  session().linkKind = linkKind;
  return start(std::move(device));
}

int LinuxLink::start(NodeFd device) {
  ending_.joinEnded();
  framer_.reset();
  auto worker =
      std::make_unique<ReceiveWorker>(device.get(), session(), framer_, sink(), diagnostics_, *io_);
  if (!worker->valid() || !startReceiving(*worker, sink())) return 0;
  {
    std::lock_guard lock(portMutex_);
    port_ = std::move(device);
  }
  worker_ = std::move(worker);
  session().opened = 1;
  return 1;
}

int LinuxLink::close() {
  if (!session().opened) return 1;
  stopAccepting(sink());
  {
    std::lock_guard lock(portMutex_);
    discardTtyQueues(port_.get());
  }
  ending_.retire(std::move(worker_), sink());
  {
    std::lock_guard lock(portMutex_);
    closePrinterNode(port_);
  }
  session().opened = 0;
  return 0;
}

bool LinuxLink::portValid() const {
  std::lock_guard lock(portMutex_);
  return port_.valid();
}

bool LinuxLink::write(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(portMutex_);
  return port_.valid() && writeWhole(*io_, port_.get(), bytes, kWriteBound);
}

}  // namespace z3mq
