#pragma once

#include <string>
#include <string_view>

namespace z3mq {

// The control model holds UTF-8; Win32 controls hold UTF-16.
std::wstring utf8ToWide(std::string_view text);
std::string wideToUtf8(std::wstring_view text);

}  // namespace z3mq
