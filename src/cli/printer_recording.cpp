/*
 * Claims a field recording before a command and saves it afterwards. The header is taken from the
 * link, the command line, the exit code and whatever identity the command's JSON holds.
 */
#include "cli/printer_recording.h"

#include "cli/cli_error.h"
#include "link/device_link.h"
#include "record/link_header.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

// The identity as info gives it, inside a document as read gives it, or the printer a write
// or diff names.
Json identityOf(const Json& outcome) {
  // A non-object gives an empty identity, so every textField below reads empty.
  if (!outcome.is_object()) return Json::object();
  if (outcome.contains("identity") && outcome["identity"].is_object()) return outcome["identity"];
  if (outcome.contains("printer") && outcome["printer"].is_object()) {
    const Json& printer = outcome["printer"];
    // The printer object names the model "model", and it is renamed here to the identity's
    // "modelName".
    return {{"modelName", printer.value("model", "")},
            {"serialNumber", printer.value("serialNumber", "")}};
  }
  // Anything else, such as info's JSON, is taken to be the identity itself.
  return outcome;
}

std::string textField(const Json& object, const char* key) {
  // A missing or non-string field reads as empty text.
  return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : "";
}

}  // namespace

std::unique_ptr<FieldRecording> startRecording(const RecordTo& to, const std::string& devicePath) {
  std::optional<std::filesystem::path> path;
  // An empty path leaves path unset.
  if (!to.path.empty()) path = pathFromUtf8(to.path);
  // With --all, the device's name is added to the file's name; with no device path yet, the path
  // stays as given.
  if (path && to.perPrinter && !devicePath.empty()) path = pathForDevice(*path, devicePath);
  try {
    return std::make_unique<FieldRecording>(path, to.redact);
  } catch (const PrivateFileError& error) {
    throw CliError(ExitCode::BadInput, std::string("cannot record: ") + error.what());
  }
}

void saveRecording(FieldRecording& recording, const RecordTo& to, Link& link, const Json& outcome,
                   ExitCode code) {
  // A printer named by its node is looked up as discovery would have found it.
  for (const DiscoveredPrinter& printer : enumerateUsbPrinters()) {
    // Done before linkHeader reads the session, so a printer opened by its node path gets the
    // model that discovery gives it.
    if (printer.nodePath == link.session().devicePath) link.session().deviceModel = printer.model;
  }
  RecordingHeader header = linkHeader(link, to.program);
  const Json identity = identityOf(outcome);
  header.model = textField(identity, "modelName");
  header.firmware = textField(identity, "firmwareVersion");
  header.serial = textField(identity, "serialNumber");
  header.command = to.command;
  // The header keeps the exit code as its integer value.
  header.exitStatus = static_cast<int>(code);
  try {
    const Recording saved = recording.save(std::move(header));
    // keep is called only after a successful save.
    if (to.keep) to.keep(saved);
  } catch (const PrivateFileError& error) {
    throw CliError(ExitCode::BadInput, std::string("the recording was not saved: ") + error.what());
  }
}

}  // namespace z3mq
