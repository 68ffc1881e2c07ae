#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "link/device_event.h"

namespace z3mq {

// Device arrivals and removals for a program that waits for them until the user interrupts it
// (Ctrl+C; also SIGTERM on Linux). Only one may exist at a time: it takes over the interrupt
// while it lives.
class DeviceEventWait {
 public:
  virtual ~DeviceEventWait() = default;

  // Empty while device events are watched; otherwise why they are not.
  virtual std::string_view notWatchingReason() const = 0;

  // Waits for events and returns those that came, or nullopt once interrupted.
  virtual std::optional<std::vector<DeviceEvent>> next() = 0;
};

std::unique_ptr<DeviceEventWait> makeDeviceEventWait();

}  // namespace z3mq
