#pragma once

#include <ostream>

namespace z3mq {
namespace {

// Test output names a case of a table by its name rather than by its bytes. GoogleTest finds it
// by argument-dependent lookup, so it lives in the namespace of the tables' case structs.
template <class Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace
}  // namespace z3mq
