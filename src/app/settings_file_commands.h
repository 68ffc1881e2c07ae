#pragma once

#include <optional>
#include <string>

#include "app/printer_read_record.h"
#include "app/q470_family.h"
#include "settings/backups.h"
#include "settings/json_fields.h"

namespace z3mq {

class FileDialogService;
class MessageBoxService;
class Z3MFamily;
struct PrinterSession;

// The window's context menu items for settings files.
inline constexpr const char* kSaveSettingsMenuText = "Save settings to file...";
inline constexpr const char* kLoadSettingsMenuText = "Load settings from file...";

// Saving the pages' values to a settings document and loading one into the pages. Both need a
// connected printer whose settings have been read: a document holds the printer's identity, and
// a read still under way would overwrite what a load shows. Nothing here sends anything to the
// printer; WRITE does, with its own checks. Runs on the UI thread.
class SettingsFileCommands {
 public:
  struct Parts {
    const PrinterSession& session;
    const PrinterReadRecord& record;
    Q470Family& q470;
    Z3MFamily& z3m;
    MessageBoxService& messageBoxes;
    ActivityLogAppend log;
    SaveBackup saveBackup;
  };

  explicit SettingsFileCommands(Parts parts) : parts_(std::move(parts)) {}

  // Asks where to save, then writes the document `z3mq read` would make of the printer, with
  // the settings as the pages show them. A file that cannot be written is left as it was, and
  // a message names it and why.
  void save(FileDialogService& files);
  // Asks for a document, checks all of it (family, keys, values, the checks WRITE makes), then
  // sets the pages from it. A document that fails leaves every control as it was, and a message
  // says why.
  void load(FileDialogService& files);
  // Before WRITE: saves what the printer held at its last read into the backups folder that
  // `z3mq backups` lists, and logs where. False, after saying why, when it could not be saved:
  // then WRITE sends nothing. True without a backup when nothing has been read to back up.
  bool backUpBeforeWrite();

 private:
  // The pages as a document, or nullopt after telling the user why there is none.
  std::optional<Json> currentDocument();
  // The Q470 printer as read, with the settings its pages show now.
  Q470Document shownQ470Document() const;
  bool settingsRead() const;
  void loadDocument(const Json& document);

  Parts parts_;
};

}  // namespace z3mq
