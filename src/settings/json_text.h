#pragma once

#include <string>
#include <string_view>

#include "settings/json_fields.h"

namespace z3mq {

// Parses a JSON text that a person may have edited. Throws DocumentError starting with `name`:
// for a syntax error it names the line and column (in characters, from 1) of the character where
// reading stopped, which for an unexpected word is its last, and what was wrong there; for a key
// given twice in one object, at any depth, it names the key, the object and both lines, since JSON
// readers would otherwise keep one of the two values without a word.
Json parseJsonText(std::string_view text, const std::string& name);

}  // namespace z3mq
