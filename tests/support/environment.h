#pragma once

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace z3mq {

// Sets an environment variable to a UTF-8 value, or removes it when value is null, on either
// platform (the Windows C library has no setenv, and its narrow one would read the value in the
// ANSI code page).
inline void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  const auto wide = [](const char* text) {
    std::wstring result(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()));
    result.pop_back();
    return result;
  };
  _wputenv_s(wide(name).c_str(), wide(value != nullptr ? value : "").c_str());
#else
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

}  // namespace z3mq
