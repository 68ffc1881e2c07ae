#include "cli/settings_commands.h"

#include <thread>

#include "cli/printer_document.h"
#include "cli/q470_session.h"
#include "cli/z3m_session.h"
#include "codec/text.h"
#include "link/interruption.h"
#include "settings/backups.h"
#include "settings/document_error.h"
#include "settings/q470_answers.h"
#include "settings/settings_comparison.h"

namespace z3mq {
namespace {

constexpr std::chrono::milliseconds kReopenPause{250};

PrinterFamily familyOf(PrinterChannel& channel) {
  return channel.link().session().family;
}

// "Q470 SN 123 at /dev/ttyACM0": the printer a closing line names.
std::string printerText(const Json& printerDocument, const std::string& devicePath) {
  return printerName(printerDocument["identity"]) + " at " + devicePath;
}

Json printerJson(const Json& printerDocument, const std::string& devicePath) {
  const Json& identity = printerDocument["identity"];
  return {{"model", identity.value("modelName", "")},
          {"serialNumber", identity.value("serialNumber", "")},
          {"device", devicePath}};
}

std::string notKeptText(const std::vector<SettingDifference>& notKept) {
  std::string text;
  for (const SettingDifference& difference : notKept) {
    text += (text.empty() ? "the printer kept " : "; ") + difference.path.back() + " = " +
            settingValueText(difference.printer) +
            (difference.masked ? ", not the document's"
                               : ", not " + settingValueText(difference.document));
  }
  return text;
}

// "writing 3 changes"
std::string changesText(std::size_t changes) {
  return "writing " + std::to_string(changes) + (changes == 1 ? " change" : " changes");
}

// A Z3M printer resets after its menu write and may vanish and come back: asks it again, and
// opens it again when it does not answer, until it answers or the bound has passed.
Json readBackAfterReset(PrinterChannel& channel, std::chrono::milliseconds timeout,
                        std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::string lastError = "no answer";
  do {
    try {
      return readPrinterDocument(channel, timeout);
    } catch (const CliError& error) {
      // Going away is what a resetting printer does; Ctrl-C still ends the wait.
      if (error.code() == ExitCode::Interrupted) throw;
      lastError = error.what();
    }
    channel.step("verifying: waiting for the printer to come back after its reset");
    while (!channel.reopen() && std::chrono::steady_clock::now() < deadline) {
      if (interruptRequested()) {
        throw CliError(ExitCode::Interrupted, "interrupted while waiting for the printer's reset");
      }
      std::this_thread::sleep_for(kReopenPause);
    }
  } while (std::chrono::steady_clock::now() < deadline);
  throw CliError(ExitCode::NotVerified, lastError);
}

// A document's settings without the identity.
Json settingsOf(Json document) {
  document.erase("identity");
  return document;
}

// The outcome of a write, built up as it goes.
class WriteResult {
 public:
  WriteResult(const Json& before, const std::string& devicePath)
      : printer_(printerText(before, devicePath)), devicePath_(devicePath) {
    json_["changed"] = false;
    json_["printer"] = printerJson(before, devicePath);
  }

  void listChanges(const SettingsComparison& comparison) {
    for (const SettingDifference& difference : comparison.differences) {
      lines_.push_back(differenceText(difference));
    }
    json_["changes"] = differencesJson(comparison.differences);
  }

  // Groups of the document that no request carries to this printer: named, not an error.
  void notWritten(const std::vector<std::string>& groups) {
    for (const std::string& group : groups) lines_.push_back("warning: " + group);
    if (!groups.empty()) json_["notWritten"] = groups;
  }

  void backedUp(const std::string& path) {
    lines_.push_back("saved the printer's previous settings to " + path);
    json_["backup"] = path;
  }

  void wrote(const std::string& what, const std::vector<std::string>& confirmations,
             std::size_t changes) {
    lines_.insert(lines_.end(), confirmations.begin(), confirmations.end());
    json_["changed"] = true;
    json_["wrote"] = what;
    json_["messages"] = confirmations;
    closing_ = "wrote " + what + " to " + printer_ + " (" + std::to_string(changes) + " changed)";
  }

  void unchanged() { closing_ = "unchanged: " + printer_ + " already holds these settings"; }

  void verified(const std::vector<SettingDifference>& notKept) {
    json_["verified"] = notKept.empty();
    json_["notKept"] = differencesJson(notKept);
    if (notKept.empty()) {
      lines_.push_back("verified: the printer holds the written settings");
      return;
    }
    code_ = ExitCode::NotKept;
    error_ = notKeptText(notKept);
  }

  void notVerified(const std::string& why) {
    json_["verified"] = nullptr;
    code_ = ExitCode::NotVerified;
    error_ = "written, but could not verify: " + why;
  }

  // Ctrl-C or a printer gone while reading back what was written.
  void verificationEnded(const CliError& error) {
    json_["verified"] = nullptr;
    code_ = error.code();
    error_ = std::string(error.what()) + ", after the write; it was not verified";
  }

  // The write stopped part way (a refusal, a printer that went away, Ctrl-C): `sent` is what
  // reached the printer before it stopped.
  // `after` is what the printer holds once the write stopped, when it could be read: the write
  // changed something only when that is not what it held before.
  void stopped(const CliError& error, const std::vector<std::string>& sent,
               const std::optional<Json>& after, const Json& before) {
    json_["sent"] = sent;
    json_["verified"] = nullptr;
    if (!sent.empty()) {
      lines_.push_back("sent before the write stopped: " + joinedText(sent, "; "));
    }
    const bool kept = after && settingsOf(*after) == settingsOf(before);
    json_["changed"] = !sent.empty() && !kept;
    if (kept) {
      lines_.push_back("read back: the printer still holds its previous settings");
    } else if (!sent.empty()) {
      lines_.push_back(after ? "read back: the printer holds other settings than before"
                             : "unknown: which of them the printer kept");
    }
    closing_ = "the write to " + printer_ + " did not finish";
    code_ = error.code();
    error_ = error.what();
  }

  bool changed() const { return json_["changed"].get<bool>(); }

  // After anything was sent that did not end verified: how to go back to the backup. The
  // command names the device, and the backup its printer's serial number, so that following it
  // touches this printer alone.
  void offerRestore(const std::string& backup, bool sentSomething) {
    if (code_ == ExitCode::Ok || !sentSomething || !changed()) return;
    const std::string command = restoreCommand(devicePath_, backup);
    json_["restore"] = command;
    lines_.push_back("the previous settings of " + printer_ + " are in " + backup +
                     "; to put them back: " + command);
  }

  Outcome outcome() {
    lines_.push_back(closing_);
    return {lines_, json_, code_, error_};
  }

 private:
  const std::string printer_;
  const std::string devicePath_;
  std::vector<std::string> lines_;
  Json json_;
  std::string closing_;
  ExitCode code_ = ExitCode::Ok;
  std::string error_;
};

// What a Q470 printer holds, from the document read before writing. One that does not read back
// (a text no document may hold) leaves the page's start values: Black Mark distances are then
// sent whenever they are not those, which repeats them but never loses them.
Q470Document printerHolds(const Json& before) {
  try {
    return q470DocumentFromJson(before);
  } catch (const DocumentError&) {
    return {};
  }
}

// The window's WRITE for the family; returns what was written and the window's confirmations.
std::pair<std::string, std::vector<std::string>> writeSettings(PrinterChannel& channel,
                                                               std::chrono::milliseconds timeout,
                                                               const SettingsToWrite& settings,
                                                               const Json& before) {
  if (familyOf(channel) == PrinterFamily::Q470) {
    Q470PrinterIdentity identity;
    identity.modelName = before["identity"].value("modelName", "");
    identity.serialNumber = before["identity"].value("serialNumber", "");
    identity.capabilityCode = before["identity"].value("capabilityCode", "");
    return {Q470Session(channel, timeout).write(settings.q470, identity, printerHolds(before)), {}};
  }
  // Bits the document does not set stay as the printer holds them (a backup sets them all).
  const MenuBlock block = z3mBlockToWrite(settings.z3m, z3mRawBlock(before).value_or(MenuBlock{}));
  return {"the menu settings", Z3mSession(channel, timeout).write(block)};
}

// Ctrl-C and a printer that went away end the command, whatever step they come in.
bool endsTheCommand(const CliError& error) {
  return error.code() == ExitCode::Interrupted || error.code() == ExitCode::PrinterGone;
}

// What the printer holds after a write that stopped (a refusal, no acknowledgement), or nullopt
// when it cannot be read.
std::optional<Json> readBackAfterStop(PrinterChannel& channel, std::chrono::milliseconds timeout,
                                      const CliError& stop) {
  if (endsTheCommand(stop)) return std::nullopt;
  channel.step("reading back after the write stopped");
  try {
    return readPrinterDocument(channel, timeout);
  } catch (const CliError& error) {
    if (error.code() == ExitCode::Interrupted) throw;
    return std::nullopt;
  }
}

void verify(PrinterChannel& channel, std::chrono::milliseconds timeout,
            const SettingsToWrite& settings, const WriteOptions& options, const Json& before,
            WriteResult& result) {
  channel.step("verifying");
  try {
    const Json after = familyOf(channel) == PrinterFamily::Z3M
                           ? readBackAfterReset(channel, timeout, options.resetBound)
                           : readPrinterDocument(channel, timeout);
    const std::string serial = before["identity"].value("serialNumber", "");
    if (after["identity"].value("serialNumber", "") != serial) {
      result.notVerified("another printer answered (SN " +
                         after["identity"].value("serialNumber", "") + ")");
      return;
    }
    result.verified(compareSettings(after, settings, options.showSecrets).differences);
  } catch (const CliError& error) {
    if (endsTheCommand(error)) throw;
    result.notVerified(error.what());
  }
}

// A document read from one printer (a backup above all) is for that printer: written to another
// it would put one shop's network onto another.
void requireThisPrinter(const SettingsToWrite& settings, const Json& before,
                        const WriteOptions& options) {
  const std::string serial = before["identity"].value("serialNumber", "");
  if (settings.serialNumber.empty() || settings.serialNumber == serial || options.toOtherPrinter) {
    return;
  }
  throw CliError(ExitCode::BadInput,
                 "this document was read from the printer with SN " + settings.serialNumber +
                     "; this printer is SN " + serial +
                     "; nothing was written (--to-other-printer writes it all the same)");
}

}  // namespace

PrinterCommand diffCommand(std::chrono::milliseconds timeout, SettingsToWrite settings,
                           bool showSecrets) {
  return [timeout, settings, showSecrets](PrinterChannel& channel) -> Outcome {
    requireSameFamily(settings.family, familyOf(channel));
    channel.step("reading");
    const SettingsComparison comparison =
        compareSettings(readPrinterDocument(channel, timeout), settings, showSecrets);
    Outcome outcome;
    for (const SettingDifference& difference : comparison.differences) {
      outcome.lines.push_back(differenceText(difference));
    }
    outcome.json = differencesJson(comparison.differences);
    if (comparison.differences.empty()) {
      outcome.lines.push_back("no differences: the printer holds the document's settings");
    } else {
      outcome.code = ExitCode::Differs;
      outcome.error = std::to_string(comparison.differences.size()) + " settings differ";
    }
    return outcome;
  };
}

PrinterCommand writeCommand(std::chrono::milliseconds timeout, SettingsToWrite settings,
                            WriteOptions options) {
  return [timeout, settings, options](PrinterChannel& channel) -> Outcome {
    const PrinterFamily family = familyOf(channel);
    requireSameFamily(settings.family, family);
    channel.step("reading");
    const Json before = readPrinterDocument(channel, timeout);
    requireThisPrinter(settings, before, options);
    if (family == PrinterFamily::Q470) {
      // A backup goes back whole; elsewhere only what differs from the printer was typed.
      if (!settings.fromBackup) checkBeforeWriting(settings.q470, before);
      checkForThisPrinter(settings.q470, before["identity"].value("capabilityCode", ""));
    }
    const SettingsComparison comparison = compareSettings(before, settings, options.showSecrets);
    WriteResult result(before, channel.link().session().devicePath);
    if (family == PrinterFamily::Q470) {
      result.notWritten(
          q470GroupsNotWritten(settings.q470, before["identity"].value("capabilityCode", "")));
    }
    result.listChanges(comparison);
    if (comparison.differences.empty() && !options.force) {
      result.unchanged();
      return result.outcome();
    }
    std::string backup;
    if (options.backup) {
      try {
        backup = saveBackup(before, std::chrono::system_clock::now());
      } catch (const BackupError& error) {
        throw CliError(ExitCode::BadInput, error.what());
      }
      result.backedUp(backup);
    }
    channel.step(changesText(comparison.differences.size()));
    const std::size_t sentBefore = channel.sent().size();
    const auto sentSince = [&] {
      return std::vector<std::string>(channel.sent().begin() + sentBefore, channel.sent().end());
    };
    bool wrote = false;
    try {
      const auto [what, confirmations] = writeSettings(channel, timeout, settings, before);
      wrote = true;
      result.wrote(what, confirmations, comparison.differences.size());
      if (options.verify) verify(channel, timeout, settings, options, before, result);
    } catch (const CliError& error) {
      if (wrote) {
        result.verificationEnded(error);
      } else {
        // Nothing sent, nothing changed; the read-back's own requests are not the write's.
        const std::vector<std::string> sent = sentSince();
        result.stopped(error, sent,
                       sent.empty() ? std::nullopt : readBackAfterStop(channel, timeout, error),
                       before);
      }
    }
    if (!backup.empty()) result.offerRestore(backup, channel.sent().size() > sentBefore);
    return result.outcome();
  };
}

PrinterCommand commandForFamily(const std::vector<std::string>& files,
                                const std::function<PrinterCommand(SettingsToWrite)>& make) {
  std::vector<std::pair<PrinterFamily, PrinterCommand>> commands;
  for (const std::string& file : files) {
    // Every complaint about a document names its file.
    SettingsToWrite settings = [&] {
      const Json document = readSettingsFile(file);
      try {
        return settingsToWrite(document);
      } catch (const DocumentError& error) {
        throw DocumentError(file + ": " + error.what());
      }
    }();
    for (const auto& [family, command] : commands) {
      if (family == settings.family) {
        throw DocumentError(file + ": a second document for family " + familyName(family) +
                            "; give one per family");
      }
    }
    const PrinterFamily family = settings.family;
    commands.emplace_back(family, make(std::move(settings)));
  }
  return [commands](PrinterChannel& channel) -> Outcome {
    for (const auto& [family, command] : commands) {
      if (family == familyOf(channel)) return command(channel);
    }
    return commands.front().second(channel);
  };
}

}  // namespace z3mq
