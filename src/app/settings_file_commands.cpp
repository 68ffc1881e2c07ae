/*
 * Saves the connected printer's settings to a JSON settings document, loads one back into the
 * pages, and backs up the printer's own settings before WRITE. Each command first checks
 * settingsRead(), which needs an open session and the read flag of the printer's family in the
 * read record. Saving takes the values the pages show now: the Z3M menu selections, or the Q470
 * record with its printing and network settings replaced by the pages' values. Loading checks the
 * file against the connected printer, and fills the pages only when all checks pass. The backup is
 * built from what the printer itself answered, not from the pages.
 */
#include "app/settings_file_commands.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "framed/codec/network_checks.h"
#include "legacy/z3m_family.h"
#include "link/session.h"
#include "settings/document_error.h"
#include "settings/printer_file_names.h"
#include "settings/q470_answers.h"
#include "settings/settings_file.h"
#include "settings/z3m_document.h"
#include "ui/file_dialog_service.h"
#include "ui/message_box_service.h"

namespace z3mq {
namespace {

constexpr int kLogBlue = 1;

const FileTypeFilter kSettingsFiles{"Settings documents (*.json)", "*.json"};

constexpr const char* kNotReadYet =
    "No printer settings have been read yet. Connect a printer and wait until the pages show "
    "its settings.";
constexpr const char* kNetworkNotReadYet =
    "The network settings of this printer have not been read yet. Open the \"Ethernet / "
    "Wireless\" tab to read them, then save again.";

// The network groups this printer has, all of which its document must hold.
bool networkRead(const PrinterReadRecord& record) {
  // Only the groups the capability code gives count. For a printer with Ethernet and Wi-Fi but no
  // Bluetooth, both Ethernet and Wi-Fi must have been answered, and Bluetooth is ignored either
  // way.
  const NetworkGroups needed = networkGroupsOf(record.q470().identity.capabilityCode);
  const NetworkGroups& answered = record.q470().networkGroups;
  return (!needed.ethernet || answered.ethernet) && (!needed.wifi || answered.wifi) &&
         (!needed.bluetooth || answered.bluetooth);
}

Json readDocument(const std::string& path) {
  const std::filesystem::path file = pathFromUtf8(path);
  std::ifstream in(file);
  // errno from the failed open goes into the message; load() catches the DocumentError and shows
  // it.
  if (!in) throw DocumentError(std::string("cannot be read (") + std::strerror(errno) + ")");
  return parseSettingsFile(in, "the file");
}

}  // namespace

bool SettingsFileCommands::settingsRead() const {
  const PrinterSession& session = parts_.session;
  // Only a session whose opened field is exactly 1 counts, and only families Q470 and Z3M have a
  // read flag; any other family gives false.
  if (session.opened != 1) return false;
  if (session.family == PrinterFamily::Q470) return parts_.record.q470SettingsRead();
  if (session.family == PrinterFamily::Z3M) return parts_.record.z3mMenuRead();
  return false;
}

std::optional<Json> SettingsFileCommands::currentDocument() {
  if (!settingsRead()) {
    parts_.messageBoxes.show(kNotReadYet);
    return std::nullopt;
  }
  // A Z3M document needs no network check: it holds the identity, the page's current menu
  // selections and the menu block of the last menu answer.
  if (parts_.session.family == PrinterFamily::Z3M) {
    return z3mDocumentJson(
        {parts_.record.z3mIdentity(), parts_.z3m.menuSelections(), parts_.record.z3mMenuBlock()});
  }
  // A Q470 document is refused until every network group the printer has has been answered, so a
  // saved file never lacks one.
  if (!networkRead(parts_.record)) {
    parts_.messageBoxes.show(kNetworkNotReadYet);
    return std::nullopt;
  }
  return q470DocumentJson(shownQ470Document());
}

Q470Document SettingsFileCommands::shownQ470Document() const {
  // The copy keeps the identity and answered network groups from the record; the page values then
  // replace printing and network, so the file holds what is shown, not what was last read.
  Q470Document document = parts_.record.q470();
  document.printing = parts_.q470.printSettings();
  document.network = parts_.q470.networkSettings();
  return document;
}

void SettingsFileCommands::save(FileDialogService& files) {
  const std::optional<Json> document = currentDocument();
  if (!document) return;
  // The suggested file name is derived from the document; an empty path means the dialog was
  // cancelled.
  const std::string path = files.askSavePath(settingsFileName(*document), kSettingsFiles);
  if (path.empty()) return;
  // A failure text from writeSettingsFile stops here with a message, and nothing is logged.
  if (const auto failure = writeSettingsFile(pathFromUtf8(path), *document)) {
    parts_.messageBoxes.show("The settings could not be saved to " + path + ": " + *failure +
                             ". Nothing was written.");
    return;
  }
  parts_.log(kLogBlue, "Settings saved to " + path + "\n");
}

bool SettingsFileCommands::backUpBeforeWrite() {
  // Nothing read means nothing to back up, so the write may go ahead.
  if (!settingsRead()) return true;
  const PrinterReadRecord& record = parts_.record;
  const MenuBlock& block = record.z3mMenuBlock();
  // For Z3M the menu is decoded from the printer's own block rather than taken from the page, so
  // the backup holds the printer's state from before WRITE.
  const Json held = parts_.session.family == PrinterFamily::Z3M
                        ? z3mDocumentJson({record.z3mIdentity(), decodeMenuBlock(block), block})
                        : q470DocumentJson(record.q470());
  try {
    const std::string path = parts_.saveBackup(held);
    parts_.log(kLogBlue,
               "Backup of the printer's settings (SN " +
                   held["identity"].value("serialNumber", "") + ") saved to " + path +
                   "; to put them back: " + restoreCommand(parts_.session.devicePath, path) + "\n");
  } catch (const BackupError& error) {
    parts_.messageBoxes.show(std::string("The printer's settings could not be backed up: ") +
                             error.what() + ".");
    // False only after a failed backup; every other path returns true.
    return false;
  }
  return true;
}

void SettingsFileCommands::load(FileDialogService& files) {
  // Loading needs a read printer, because the file is checked against the connected family and its
  // capability code.
  if (!settingsRead()) {
    parts_.messageBoxes.show(kNotReadYet);
    return;
  }
  const std::string path = files.askOpenPath(kSettingsFiles);
  if (path.empty()) return;
  try {
    // Errors from reading, parsing and checking all arrive as DocumentError, caught before any
    // page has changed.
    loadDocument(readDocument(path));
  } catch (const DocumentError& error) {
    parts_.messageBoxes.show("The settings could not be loaded from " + path + ":\n" +
                             error.what() + "\nNothing was changed.");
    return;
  }
  parts_.log(kLogBlue, "Settings loaded from " + path + "\n");
  std::string shown = "The settings of " + path +
                      " are shown. Nothing has been sent to the printer: WRITE sends them";
  if (parts_.session.family == PrinterFamily::Q470) {
    // WRITE sends one tab's settings, and bringing the network tab into view reads it anew.
    shown +=
        ", those of the tab in view. Selecting the \"Ethernet / Wireless\" tab reads the "
        "printer's network settings again";
  }
  parts_.messageBoxes.show(shown + ".");
}

void SettingsFileCommands::loadDocument(const Json& json) {
  // Everything is checked before the first control changes.
  SettingsToWrite settings = settingsToWrite(json, shownQ470Document());
  // A file of the other family is refused here.
  requireSameFamily(settings.family, parts_.session.family);
  if (settings.family == PrinterFamily::Z3M) {
    // Z3M stops after showing the menu selections; the network checks below apply only to Q470.
    parts_.z3m.showMenu(settings.z3m.selections);
    return;
  }
  Q470Document& document = settings.q470;
  const std::string& capabilityCode = parts_.record.q470().identity.capabilityCode;
  // Checks run in this order: a missing network group, then value ranges, then text the printer
  // cannot encode; the first failure is thrown.
  if (auto failure = missingQ470NetworkGroup(document, capabilityCode)) {
    throw DocumentError(*failure);
  }
  if (auto failure = q470ValueCheckFailure(document)) throw DocumentError(*failure);
  if (auto failure = firstUnencodableNetworkText(capabilityCode, document.network)) {
    throw DocumentError(*failure);
  }
  // Groups this printer lacks stay as they are: WRITE would not send them.
  const NetworkGroups has = networkGroupsOf(capabilityCode);
  const NetworkGroups& held = document.networkGroups;
  // Each group is passed on only if the file holds it and the printer has it. A file holding
  // Wi-Fi, loaded into a printer without Wi-Fi, passes wifi false.
  parts_.q470.show(
      document.printing, document.network,
      {held.ethernet && has.ethernet, held.wifi && has.wifi, held.bluetooth && has.bluetooth});
}

}  // namespace z3mq
