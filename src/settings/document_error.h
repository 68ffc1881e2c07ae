#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace z3mq {

// A settings document that cannot be used as it is: the message names the file or the field and
// what was expected. Raised before anything is sent to a printer.
class DocumentError : public std::runtime_error {
 public:
  explicit DocumentError(const std::string& message) : std::runtime_error(message) {}
};

// A key or text of a document as a message shows it: a long one is cut (never inside a UTF-8
// character) and its length given, so that a huge one never fills a message box.
inline std::string shownText(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  if (text.size() <= kLongest) return std::string(text);
  std::size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace z3mq
