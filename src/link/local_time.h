#pragma once

#include <ctime>

namespace z3mq {

// The local time of `when`, from any thread: std::localtime shares one result among all, and the
// printers of --all and their links' workers ask for it at once. All zero when it is not known.
std::tm localTimeOf(std::time_t when);

}  // namespace z3mq
