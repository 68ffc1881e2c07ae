#pragma once

#include <random>
#include <string>

#include "settings/json_fields.h"

namespace z3mq {

// A settings document as `read` would make it, every value drawn at random from what a write can
// carry and the window's checks let through: for a Q470 printer with this capability code, or
// for a Z3M printer. Texts are printable ASCII.
Json randomQ470Document(std::mt19937& random, const std::string& capabilityCode);
Json randomZ3mDocument(std::mt19937& random);

}  // namespace z3mq
