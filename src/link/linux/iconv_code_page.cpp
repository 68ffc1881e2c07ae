#include <errno.h>
#include <iconv.h>

#include "codec/code_page.h"

namespace z3mq {
namespace {

// A conversion descriptor holds shift state, so each conversion opens its own: the worker and
// the window convert at the same time.
class Conversion {
 public:
  Conversion(const std::string& to, const std::string& from)
      : descriptor_(iconv_open(to.c_str(), from.c_str())) {}
  ~Conversion() {
    if (valid()) iconv_close(descriptor_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // Converts input into output until it is used up or a byte fails; returns 0 or errno's
  // value, with input left at the failing bytes.
  int run(std::string_view& input, std::string& output) {
    char buffer[256];
    int error = E2BIG;
    while (error == E2BIG) {
      char* in = const_cast<char*>(input.data());
      std::size_t inLeft = input.size();
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      error = iconv(descriptor_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)
                  ? errno
                  : 0;
      output.append(buffer, out);
      input.remove_prefix(input.size() - inLeft);
    }
    return error;
  }

 private:
  iconv_t descriptor_;
};

class IconvCodePage final : public CodePage {
 public:
  explicit IconvCodePage(std::string name) : name_(std::move(name)) {}

  std::string toUtf8(std::span<const std::uint8_t> bytes) const override {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    Conversion conversion("UTF-8", name_);
    std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string text;
    while (conversion.run(input, text) != 0 && !input.empty()) {
      text += kReplacement;
      input.remove_prefix(1);
    }
    return text;
  }

  std::optional<std::vector<std::uint8_t>> fromUtf8(std::string_view utf8) const override {
    Conversion conversion(name_, "UTF-8");
    std::string bytes;
    if (conversion.run(utf8, bytes) != 0) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }

 private:
  std::string name_;
};

}  // namespace

std::unique_ptr<CodePage> makeCodePage(const std::string& name) {
  // Both directions must exist: a name iconv knows only one way is no use to us.
  if (!Conversion("UTF-8", name).valid() || !Conversion(name, "UTF-8").valid()) return nullptr;
  return std::make_unique<IconvCodePage>(name);
}

}  // namespace z3mq
