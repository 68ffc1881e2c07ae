#pragma once

#include <cstdlib>

namespace z3mq {

// Sets an environment variable, or removes it when value is null, on either platform (the
// Windows C library has no setenv).
inline void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

}  // namespace z3mq
