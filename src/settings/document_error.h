#pragma once

#include <stdexcept>
#include <string>

namespace z3mq {

// A settings document that cannot be used as it is: the message names the file or the field and
// what was expected. Raised before anything is sent to a printer.
class DocumentError : public std::runtime_error {
 public:
  explicit DocumentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace z3mq
