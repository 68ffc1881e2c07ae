#include <windows.h>

#include <cctype>
#include <string>

#include "codec/code_page.h"

namespace z3mq {
namespace {

// "CP949", "cp1252", "949", "UTF-8": the Windows code page number, or 0 for a name we do not read.
UINT codePageNumber(const std::string& name) {
  std::string upper;
  for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "UTF-8" || upper == "UTF8") return CP_UTF8;
  const std::string digits = upper.starts_with("CP") ? upper.substr(2) : upper;
  if (digits.empty() || digits.size() > 5) return 0;
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  }
  return static_cast<UINT>(std::stoul(digits));
}

// Text in one code page as UTF-16; empty when a byte is no character of it.
std::optional<std::wstring> toWide(UINT codePage, std::string_view text) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int needed =
      ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), needed);
  return wide;
}

// UTF-16 in one code page; empty when a character has no place in it, never a best fit or '?'.
std::optional<std::string> fromWide(UINT codePage, std::wstring_view text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  // The UTF code pages take neither flags nor the default-character question.
  const bool utf = codePage == CP_UTF8;
  const DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* askDefault = utf ? nullptr : &usedDefault;
  const int needed =
      ::WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, askDefault);
  if (needed <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), needed, nullptr,
                        askDefault);
  return bytes;
}

class Win32CodePage final : public CodePage {
 public:
  explicit Win32CodePage(UINT number) : number_(number) {}

  std::string toUtf8(std::span<const std::uint8_t> bytes) const override {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::wstring wide;
    // Character by character, so that a byte that starts none becomes U+FFFD alone and the
    // characters after it still come through.
    for (std::size_t at = 0; at < text.size();) {
      const bool lead = ::IsDBCSLeadByteEx(number_, static_cast<BYTE>(text[at])) != 0;
      const std::size_t length = lead && at + 1 < text.size() ? 2 : 1;
      if (const auto character = toWide(number_, text.substr(at, length))) {
        wide += *character;
        at += length;
      } else {
        wide += L'\xFFFD';
        at += 1;
      }
    }
    return fromWide(CP_UTF8, wide).value_or(std::string());
  }

  std::optional<std::vector<std::uint8_t>> fromUtf8(std::string_view utf8) const override {
    const auto wide = toWide(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    const auto bytes = fromWide(number_, *wide);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
  }

 private:
  UINT number_;
};

}  // namespace

std::unique_ptr<CodePage> makeCodePage(const std::string& name) {
  const UINT number = codePageNumber(name);
  if (number == 0 || !::IsValidCodePage(number)) return nullptr;
  return std::make_unique<Win32CodePage>(number);
}

}  // namespace z3mq
