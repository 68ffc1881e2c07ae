/*
 * Builds the commands that the client runs on one open printer. Each command is a closure over its
 * options that picks the Q470 or Z3M session by the link's family, and any family other than Q470
 * takes the Z3M path. Reads end in readOutcome, which either prints the document or saves it to a
 * file. Every command returns an Outcome of lines for a person and the same as JSON.
 */
#include "cli/printer_commands.h"

#include "cli/printer_document.h"
#include "cli/q470_session.h"
#include "cli/z3m_session.h"
#include "codec/text.h"
#include "framed/codec/identity.h"
#include "settings/printer_file_names.h"
#include "settings/settings_file.h"
#include "settings/z3m_document.h"

namespace z3mq {
namespace {

PrinterFamily familyOf(PrinterChannel& channel) {
  return channel.link().session().family;
}

// The information panel's lines for a Q470 printer.
std::vector<std::string> q470IdentityLines(const Q470PrinterIdentity& identity) {
  // Each line is labelled with the text of the identity answer for that request code.
  const auto label = [](FramedCode code, const std::string& text) {
    return identityLabel(*findIdentityAnswer(code), text);
  };
  return {label(FramedCode::ReadModelName, identity.modelName),
          label(FramedCode::ReadFirmwareVersion, identity.firmwareVersion),
          label(FramedCode::ReadFontVersion, identity.fontVersion),
          label(FramedCode::ReadSerialNumber, identity.serialNumber),
          "Capability code: " + identity.capabilityCode};
}

// The information panel's lines for a Z3M printer.
std::vector<std::string> z3mIdentityLines(const PrinterInformation& identity) {
  std::vector<std::string> lines{
      "Model Name: " + identity.modelName, "FW Version: " + identity.firmwareVersion,
      "Update date: " + identity.updateDate, "SN: " + identity.serialNumber,
      "Partition Info: " + identity.partition};
  // The two font lines appear only when the printer reported font versions. A missing one of the
  // pair reads "Not Installed".
  if (identity.fontVersions) {
    const auto installed = [](const std::optional<std::string>& version) {
      return version.value_or("Not Installed");
    };
    lines.push_back("Font Version Single Byte: " + installed(identity.fontVersions->singleByte));
    lines.push_back("Double Byte: " + installed(identity.fontVersions->doubleByte));
  }
  return lines;
}

void saveDocument(const Json& document, const std::string& path) {
  // A failure text from writeSettingsFile becomes BadInput naming the path.
  if (const auto failure = writeSettingsFile(pathFromUtf8(path), document)) {
    throw CliError(ExitCode::BadInput,
                   path + ": cannot write the settings file (" + *failure + ")");
  }
}

Outcome readOutcome(const Json& read, const ReadDestination& destination) {
  Json document = read;
  // Erased only from the copy: read keeps the identity, which still names the file below.
  if (destination.withoutIdentity) document.erase("identity");
  // On stdout the single line is the document pretty-printed with two-space indents, and the JSON
  // is the document itself.
  if (destination.kind == ReadDestination::Kind::Stdout) return {{document.dump(2)}, document};
  // Files are named after the printer, templates too.
  const std::string path =
      destination.kind == ReadDestination::Kind::File
          ? destination.path
          : pathText(pathFromUtf8(destination.path) /
                     pathFromUtf8(destination.names->claim(printerFileStem(read))));
  saveDocument(document, path);
  // Once the document is saved, the lines and the JSON give its path instead of the settings.
  return {{"saved the settings to " + path}, Json{{"file", path}}};
}

Outcome sentOutcome(const std::string& what) {
  return {{"sent the " + what}, Json{{"sent", what}}};
}

}  // namespace

PrinterCommand infoCommand(std::chrono::milliseconds timeout) {
  return [timeout](PrinterChannel& channel) -> Outcome {
    // Told before the reading starts, so a progress display shows it while the printer answers.
    channel.step("reading");
    if (familyOf(channel) == PrinterFamily::Q470) {
      const Q470PrinterIdentity identity = Q470Session(channel, timeout).identify();
      channel.identified(printerName(identity.modelName, identity.serialNumber));
      return {q470IdentityLines(identity), q470IdentityJson(identity)};
    }
    const PrinterInformation identity = Z3mSession(channel, timeout).identify();
    channel.identified(printerName(identity.modelName, identity.serialNumber));
    return {z3mIdentityLines(identity), z3mIdentityJson(identity)};
  };
}

PrinterCommand readCommand(std::chrono::milliseconds timeout, ReadDestination destination) {
  return [timeout, destination](PrinterChannel& channel) -> Outcome {
    channel.step("reading");
    return readOutcome(readPrinterDocument(channel, timeout), destination);
  };
}

PrinterCommand printSettingPageCommand() {
  return [](PrinterChannel& channel) {
    if (familyOf(channel) == PrinterFamily::Q470) {
      Q470Session(channel, {}).printSettingPage();
    } else {
      Z3mSession(channel, {}).printSettingPage();
    }
    return sentOutcome("setting page request");
  };
}

PrinterCommand printAsciiCommand() {
  return [](PrinterChannel& channel) {
    // Both families print the same line, outside any message.
    channel.send(asciiTestLine(), false, TakenProof::Drain);
    return sentOutcome("ASCII test line");
  };
}

}  // namespace z3mq
