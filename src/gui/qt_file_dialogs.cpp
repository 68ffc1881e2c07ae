/*
 * Runs Qt file dialogs for saving or opening one file of a given type, modal over a parent held in
 * a QPointer. Both requests build the filter text from the type's description and pattern, run the
 * dialog, and return the first selected path. An empty string means the dialog was cancelled or
 * nothing was selected.
 */
#include "gui/qt_file_dialogs.h"

#include <QFileDialog>

namespace z3mq {
namespace {

// Qt reads the patterns from the parentheses of the filter text.
QString filterText(const FileTypeFilter& filter) {
  const QString description = QString::fromStdString(filter.description);
  const QString pattern = QString::fromStdString(filter.pattern);
  // Description "Settings" with pattern "*.json" gives "Settings (*.json)". A description that
  // already contains the pattern is kept as it is.
  return description.contains(pattern) ? description : description + " (" + pattern + ")";
}

std::string chosenPath(QFileDialog& dialog) {
  // The empty string is the caller's sign of a cancelled dialog.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

std::string QtFileDialogs::askSavePath(const std::string& suggestedName,
                                       const FileTypeFilter& filter) {
  QFileDialog dialog(parent_, QString(), QString::fromStdString(suggestedName), filterText(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // "*.json" gives a typed name without an extension ".json".
  const QString pattern = QString::fromStdString(filter.pattern);
  // A pattern without a dot makes lastIndexOf return -1, so mid(0) uses the whole pattern as the
  // suffix.
  dialog.setDefaultSuffix(pattern.mid(pattern.lastIndexOf('.') + 1));
  return chosenPath(dialog);
}

std::string QtFileDialogs::askOpenPath(const FileTypeFilter& filter) {
  QFileDialog dialog(parent_, QString(), QString(), filterText(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Only a file that already exists can be accepted.
  dialog.setFileMode(QFileDialog::ExistingFile);
  return chosenPath(dialog);
}

}  // namespace z3mq
