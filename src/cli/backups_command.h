#pragma once

#include <ostream>

namespace z3mq {

// `z3mq backups`: one line per backup, newest first (time, family, model, serial, path), or a
// JSON list; files named as backups that cannot be read are named on `err`. Returns the exit
// status; throws CliError when the folder cannot be read.
int listBackupsCommand(bool json, std::ostream& out, std::ostream& err);

}  // namespace z3mq
