/*
 * Converts each Qt argument with toStdString and passes the whole list to the platform-free
 * parser, returning its result unchanged.
 */
#include "gui/program_options.h"

#include <vector>

namespace z3mq {

std::variant<ProgramOptions, std::string> parseProgramOptions(const QStringList& arguments) {
  std::vector<std::string> converted;
  for (const QString& argument : arguments) converted.push_back(argument.toStdString());
  return parseProgramOptions(converted);
}

}  // namespace z3mq
