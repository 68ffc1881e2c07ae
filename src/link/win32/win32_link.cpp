/*
 * Opens, closes and writes to the printer channel. open() and openPath() settle the session's
 * device path, family and link kind, then both go through openDevice(). openDevice() starts a
 * receive worker on the handle before publishing that handle in port_. close() retires the worker
 * before it closes the port, and portMutex_ guards port_ against write() on other threads.
 */
#include "link/win32/win32_link.h"

#include "link/receiving.h"
#include "link/win32/comm_port.h"
#include "link/win32/device_path.h"
#include "link/win32/usb_discovery.h"
#include "link/win32/wide_text.h"

namespace z3mq {

std::unique_ptr<DeviceLink> makeDeviceLink(Diagnostics diagnostics) {
  return std::make_unique<Win32Link>(std::move(diagnostics));
}

Win32Link::Win32Link(Diagnostics diagnostics)
    : diagnostics_(std::move(diagnostics)),
      requestSent_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Win32Link::~Win32Link() {
  // A handler that was running when the link closed has returned by now: the workers set aside
  // are joined with the link.
  close();
}

int Win32Link::open() {
  if (session().opened) return 1;
  {
    SetupApiInterfaceSet interfaces;
    // Only a probe: the printer is opened again below, overlapped.
    if (findUsbPrinter(interfaces, session()).valid()) {
      const PathClass found = classifyInterfacePath(ansiToWide(session().devicePath));
      session().family = found.family;
      session().linkKind = found.linkKind;
    }
  }
  if (session().devicePath.empty()) return 0;
  return openDevice(session().devicePath);
}

int Win32Link::openPath(const std::string& path, PrinterFamily family, LinkKind linkKind) {
  if (session().opened) return 1;
  session().devicePath = path;
  const int opened = openDevice(win32DeviceName(path));
  if (opened != 0) {
    session().family = family;
    session().linkKind = linkKind;
  }
  return opened;
}

int Win32Link::openDevice(const std::string& name) {
  UniqueHandle device = openOverlapped(name, diagnostics_);
  if (!device.valid()) return 0;
  configureCommPort(device.get());
  ending_.joinEnded();
  framer_.reset();
  auto worker = std::make_unique<Win32ReceiveWorker>(device.get(), requestSent_.get(), session(),
                                                     framer_, sink(), diagnostics_);
  // On failure the worker is destroyed before the device handle, which was declared earlier. This
  // way the port closes only after the worker's read has ended.
  if (!worker->valid() || !startReceiving(*worker, sink())) return 0;
  {
    std::lock_guard lock(portMutex_);
    port_ = std::move(device);
  }
  worker_ = std::move(worker);
  session().opened = 1;
  purgeCommPort(port_.get());
  return 1;
}

int Win32Link::close() {
  if (!session().opened) return 1;
  stopAccepting(sink());
  {
    std::lock_guard lock(portMutex_);
    ::SetCommMask(port_.get(), 0);
    purgeCommPort(port_.get());
  }
  // The worker is retired before port_ is reset, because a worker keeps using the port until it is
  // destroyed or has released the device.
  ending_.retire(std::move(worker_), sink());
  {
    std::lock_guard lock(portMutex_);
    port_.reset();
  }
  session().opened = 0;
  return 0;
}

bool Win32Link::portValid() const {
  std::lock_guard lock(portMutex_);
  return port_.valid();
}

bool Win32Link::write(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(portMutex_);
  if (!port_.valid()) return false;
  const bool written = writeWhole(port_.get(), bytes);
  ::SetEvent(requestSent_.get());
  return written;
}

}  // namespace z3mq
