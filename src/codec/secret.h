#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace z3mq {

// How every output shows a secret, whatever its length: the length says too much of a PIN.
inline constexpr std::string_view kMaskedSecret = "********";

// A text the printers keep secret (the Wi-Fi password, the Bluetooth PIN code). It has no
// conversion to text and no stream operator, so it cannot reach an output by accident: the few
// places meant to hold it (the wire, the page's edit field, a settings document) ask for it by
// name with reveal().
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}

  const std::string& reveal() const { return value_; }
  bool empty() const { return value_.empty(); }

  bool operator==(const Secret&) const = default;

 private:
  std::string value_;
};

}  // namespace z3mq
