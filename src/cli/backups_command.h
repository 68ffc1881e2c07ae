#pragma once

#include <ostream>

namespace z3mq {

// `z3mq backups`: one line per backup, newest first (time, family, model, serial, path), or a
// JSON list. Returns the exit status.
int listBackupsCommand(bool json, std::ostream& out);

}  // namespace z3mq
