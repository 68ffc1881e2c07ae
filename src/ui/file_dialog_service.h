#pragma once

#include <string>

namespace z3mq {

// One kind of file a file dialog offers.
struct FileTypeFilter {
  // What the user reads, with the pattern in it: "Settings documents (*.json)".
  std::string description;
  // The pattern the dialog lists files by, and whose extension a typed name without one gets:
  // "*.json".
  std::string pattern;
};

// The platform's dialogs for choosing a file. Paths are UTF-8; an empty path means the user
// cancelled. Modal: each returns only when the dialog is closed. Called on the UI thread.
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // Asks where to save, offering `suggestedName` (a bare file name) in the dialog's folder. The
  // dialog itself asks before the user picks an existing file.
  virtual std::string askSavePath(const std::string& suggestedName,
                                  const FileTypeFilter& filter) = 0;
  // Asks for an existing file to open.
  virtual std::string askOpenPath(const FileTypeFilter& filter) = 0;
};

}  // namespace z3mq
