#pragma once

#include <QStringList>
#include <string>
#include <variant>

#include "app/program_options.h"

namespace z3mq {

// The command line as Qt hands it over; see the platform-free parser.
std::variant<ProgramOptions, std::string> parseProgramOptions(const QStringList& arguments);

}  // namespace z3mq
