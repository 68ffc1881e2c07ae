/*
 * Both branches use the platform's reentrant call, and give an all-zero tm when it fails.
 */
#include "link/local_time.h"

namespace z3mq {

std::tm localTimeOf(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &when) != 0) return std::tm{};
#else
  if (localtime_r(&when, &local) == nullptr) return std::tm{};
#endif
  return local;
}

}  // namespace z3mq
