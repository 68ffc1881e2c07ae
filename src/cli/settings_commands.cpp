#include "cli/settings_commands.h"

#include <thread>

#include "cli/printer_document.h"
#include "cli/q470_session.h"
#include "cli/z3m_session.h"
#include "settings/backups.h"
#include "settings/settings_comparison.h"

namespace z3mq {
namespace {

constexpr std::chrono::milliseconds kReopenPause{250};

PrinterFamily familyOf(PrinterChannel& channel) {
  return channel.link().session().family;
}

// "Q470 SN 123 at /dev/ttyACM0": the printer a closing line names.
std::string printerText(const Json& printerDocument, const std::string& devicePath) {
  const Json& identity = printerDocument["identity"];
  return identity.value("modelName", "") + " SN " + identity.value("serialNumber", "") + " at " +
         devicePath;
}

Json printerJson(const Json& printerDocument, const std::string& devicePath) {
  const Json& identity = printerDocument["identity"];
  return {{"model", identity.value("modelName", "")},
          {"serialNumber", identity.value("serialNumber", "")},
          {"device", devicePath}};
}

std::string inactiveText(const SettingDifference& difference) {
  return settingPathText(difference.path) + ": " + settingValueText(difference.document) +
         " kept but inactive (Black Mark Mode is Disable; the printer keeps " +
         settingValueText(difference.printer) + ")";
}

std::string notKeptText(const std::vector<SettingDifference>& notKept) {
  std::string text;
  for (const SettingDifference& difference : notKept) {
    text += (text.empty() ? "the printer kept " : "; ") + difference.path.back() + " = " +
            settingValueText(difference.printer) + ", not " + settingValueText(difference.document);
  }
  return text;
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
      lastError = error.what();
    }
    while (!channel.reopen() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kReopenPause);
    }
  } while (std::chrono::steady_clock::now() < deadline);
  throw CliError(ExitCode::NotVerified, lastError);
}

// The outcome of a write, built up as it goes.
class WriteResult {
 public:
  WriteResult(const Json& before, const std::string& devicePath)
      : printer_(printerText(before, devicePath)) {
    json_["changed"] = false;
    json_["printer"] = printerJson(before, devicePath);
  }

  void listChanges(const SettingsComparison& comparison) {
    for (const SettingDifference& difference : comparison.differences) {
      lines_.push_back(differenceText(difference));
    }
    for (const SettingDifference& difference : comparison.inactive) {
      lines_.push_back(inactiveText(difference));
    }
    json_["changes"] = differencesJson(comparison.differences);
    json_["inactive"] = differencesJson(comparison.inactive);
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

  Outcome outcome() {
    lines_.push_back(closing_);
    return {lines_, json_, code_, error_};
  }

 private:
  const std::string printer_;
  std::vector<std::string> lines_;
  Json json_;
  std::string closing_;
  ExitCode code_ = ExitCode::Ok;
  std::string error_;
};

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
    return {Q470Session(channel, timeout).write(settings.q470, identity), {}};
  }
  // Bits the document does not set stay as the printer holds them (a backup sets them all).
  const MenuBlock block = z3mBlockToWrite(settings.z3m, z3mRawBlock(before).value_or(MenuBlock{}));
  return {"the menu settings", Z3mSession(channel, timeout).write(block)};
}

void verify(PrinterChannel& channel, std::chrono::milliseconds timeout,
            const SettingsToWrite& settings, const WriteOptions& options, const Json& before,
            WriteResult& result) {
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
    result.verified(compareSettings(after, settings).differences);
  } catch (const CliError& error) {
    result.notVerified(error.what());
  }
}

}  // namespace

PrinterCommand diffCommand(std::chrono::milliseconds timeout, SettingsToWrite settings) {
  return [timeout, settings](PrinterChannel& channel) -> Outcome {
    requireSameFamily(settings.family, familyOf(channel));
    const SettingsComparison comparison =
        compareSettings(readPrinterDocument(channel, timeout), settings);
    Outcome outcome;
    for (const SettingDifference& difference : comparison.differences) {
      outcome.lines.push_back(differenceText(difference));
    }
    outcome.json = differencesJson(comparison.differences);
    if (!comparison.differences.empty()) {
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
    if (family == PrinterFamily::Q470) checkBeforeWriting(settings.q470);
    const Json before = readPrinterDocument(channel, timeout);
    if (family == PrinterFamily::Q470) {
      checkForThisPrinter(settings.q470, before["identity"].value("capabilityCode", ""));
    }
    const SettingsComparison comparison = compareSettings(before, settings);
    WriteResult result(before, channel.link().session().devicePath);
    result.listChanges(comparison);
    if (comparison.differences.empty() && !options.force) {
      result.unchanged();
      return result.outcome();
    }
    try {
      result.backedUp(saveBackup(before, std::chrono::system_clock::now()));
    } catch (const BackupError& error) {
      throw CliError(ExitCode::BadInput, error.what());
    }
    const auto [what, confirmations] = writeSettings(channel, timeout, settings, before);
    result.wrote(what, confirmations, comparison.differences.size());
    if (options.verify) verify(channel, timeout, settings, options, before, result);
    return result.outcome();
  };
}

}  // namespace z3mq
