#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace z3mq {

// Sees what crosses a link as it crosses it: each request before it is written, each read as the
// device returned it (where reads are cut is part of what happened), and what interrupted or
// ended reading. The read side is called on the receive worker, the write side on the writer's
// thread; an implementation orders them itself.
class LinkTap {
 public:
  virtual ~LinkTap() = default;

  virtual void onOpened(std::string_view devicePath) = 0;
  virtual void onClosed() = 0;
  // Called before the bytes are handed to the device, so that they come before their answer.
  virtual void onWrite(std::span<const std::uint8_t> bytes) = 0;
  // The write just tapped did not leave whole.
  virtual void onWriteFailed() = 0;
  virtual void onRead(std::span<const std::uint8_t> chunk) = 0;
  virtual void onReadError(std::string_view text) = 0;
  // The framer held bytes and none came for its silence time-out.
  virtual void onSilence() = 0;
  virtual void onHangUp(std::string_view text) = 0;
};

}  // namespace z3mq
