// usbvm_hangup_probe NODE: opens a printer's node with the platform link, says "open" on its own
// line, and waits for the link to report that the device hung up. Exits 0 with the link's text
// once it has, 1 when nothing came within 30 s, 2 when the node cannot be opened. The rig unplugs
// the printer meanwhile and times how long the link takes to notice.

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>

#include "link/device_link.h"

namespace {

class HangUpWait final : public z3mq::MessageSink {
 public:
  void onMessage(const z3mq::Message&) override {}
  void onReceiveEnded(std::string_view text) override {
    std::lock_guard lock(mutex_);
    text_ = text;
    ended_.notify_all();
  }
  std::string wait(std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, bound, [this] { return !text_.empty(); });
    return text_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::string text_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: usbvm_hangup_probe NODE\n";
    return 2;
  }
  const std::string node = argv[1];
  const auto link = z3mq::makeDeviceLink([](std::string_view text) { std::cerr << text << '\n'; });
  HangUpWait sink;
  link->setMessageSink(&sink);
  const z3mq::DeviceNameHint hint = z3mq::hintFromDeviceName(node);
  if (link->openPath(node, z3mq::PrinterFamily::Q470, hint.linkKind) == 0) return 2;
  std::cout << "open" << std::endl;
  const std::string text = sink.wait(std::chrono::seconds(30));
  link->close();
  if (text.empty()) return 1;
  std::cout << text << std::endl;
  return 0;
}
