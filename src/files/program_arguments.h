#pragma once

#include <string>
#include <vector>

namespace z3mq {

// The program's command line as UTF-8, the program's name first. On Windows it is taken from the
// UTF-16 command line: the narrow one loses every character of a path (C:\Users\김철수\...)
// that the ANSI code page lacks.
std::vector<std::string> utf8Arguments(int argc, char** argv);

}  // namespace z3mq
