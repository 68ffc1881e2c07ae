#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/printer_channel.h"
#include "cli/run_file_names.h"
#include "settings/json_fields.h"
#include "settings/settings_file.h"

namespace z3mq {

// What a command did on one printer: lines for a person and the same as JSON for a script.
// A command that did its work but found something wrong (a setting the printer did not keep)
// says so with a code and an error beside its result.
struct Outcome {
  Outcome() = default;
  Outcome(std::vector<std::string> lines, Json json, ExitCode code = ExitCode::Ok,
          std::string error = {})
      : lines(std::move(lines)), json(std::move(json)), code(code), error(std::move(error)) {}

  std::vector<std::string> lines;
  Json json;
  ExitCode code = ExitCode::Ok;
  std::string error;
};

// One command on one open printer of the session's family. Failures throw CliError.
using PrinterCommand = std::function<Outcome(PrinterChannel&)>;

// Where `read` puts the documents: stdout, one file, or one file per printer in a directory,
// named by settingsFileName and never one name twice in a run.
struct ReadDestination {
  enum class Kind { Stdout, File, Directory } kind = Kind::Stdout;
  std::string path;
  std::shared_ptr<RunFileNames> names = std::make_shared<RunFileNames>();
  // A template: the settings without the identity, which `write` then takes for any printer.
  bool withoutIdentity = false;
};

PrinterCommand infoCommand(std::chrono::milliseconds timeout);
PrinterCommand readCommand(std::chrono::milliseconds timeout, ReadDestination destination);
PrinterCommand printSettingPageCommand();
PrinterCommand printAsciiCommand();

}  // namespace z3mq
