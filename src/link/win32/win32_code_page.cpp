#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "codec/code_page.h"

namespace z3mq {
namespace {

constexpr UINT kGb18030 = 54936;

// "CP949", "cp1252", "949", "UTF-8", "GB18030": the Windows code page number, or 0 for a name we
// do not read. The names are iconv's, so that one setting means the same on both platforms.
UINT codePageNumber(const std::string& name) {
  std::string upper;
  for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "UTF-8" || upper == "UTF8") return CP_UTF8;
  if (upper == "GB18030") return kGb18030;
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
  // The code pages that hold all of Unicode take no default character: they refuse only what is
  // no character at all (a lone surrogate).
  const bool whole = codePage == CP_UTF8 || codePage == kGb18030;
  const DWORD flags = whole ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* askDefault = whole ? nullptr : &usedDefault;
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
  explicit Win32CodePage(UINT number) : number_(number) {
    CPINFO info{};
    longestCharacter_ = ::GetCPInfo(number, &info) ? std::max<std::size_t>(info.MaxCharSize, 1) : 4;
  }

  std::string toUtf8(std::span<const std::uint8_t> bytes) const override {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const auto wide = toWide(number_, text)) return fromWide(CP_UTF8, *wide).value_or("");
    return fromWide(CP_UTF8, decodeAroundFaults(text)).value_or("");
  }

  std::optional<std::vector<std::uint8_t>> fromUtf8(std::string_view utf8) const override {
    const auto wide = toWide(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    const auto bytes = fromWide(number_, *wide);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
  }

 private:
  // Character by character, as iconv does: at each place the shortest run of bytes that is one
  // character of the code page; a byte that starts none becomes U+FFFD alone, and the characters
  // after it still come through.
  std::wstring decodeAroundFaults(std::string_view text) const {
    std::wstring wide;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t length = 1;
      std::optional<std::wstring> character;
      for (; length <= longestCharacter_ && at + length <= text.size(); ++length) {
        if ((character = toWide(number_, text.substr(at, length)))) break;
      }
      if (character) {
        wide += *character;
        at += length;
      } else {
        wide += L'\xFFFD';
        at += 1;
      }
    }
    return wide;
  }

  UINT number_;
  std::size_t longestCharacter_;
};

}  // namespace

std::unique_ptr<CodePage> makeCodePage(const std::string& name) {
  const UINT number = codePageNumber(name);
  if (number == 0 || !::IsValidCodePage(number)) return nullptr;
  return std::make_unique<Win32CodePage>(number);
}

}  // namespace z3mq
