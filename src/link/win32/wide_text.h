#pragma once

#include <string>
#include <string_view>

namespace z3mq {

// Device paths travel as UTF-16 through Win32 and as 8-bit text in the session and in messages,
// converted with the ANSI code page as the system's own tools do.
std::wstring ansiToWide(std::string_view text);
std::string wideToAnsi(std::wstring_view text);

// A Win32 error code as the system words it, without the trailing line break.
std::string systemErrorText(unsigned long error);

}  // namespace z3mq
