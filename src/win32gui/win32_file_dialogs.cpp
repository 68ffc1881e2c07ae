/*
 * Asks for a file to save to or open through the common Win32 file dialogs, with names in UTF-8.
 * FileDialog prepares the OPENFILENAMEW and the buffers it points into. Each ask call sets the
 * flags, runs the dialog and returns the chosen path, or an empty string when the user cancels or
 * the dialog fails.
 */
#include "win32gui/win32_file_dialogs.h"

// clang-format off
#include <commdlg.h>
// clang-format on

#include <string>

#include "win32gui/wide_utf8.h"

namespace z3mq {
namespace {

// The dialog's filter: description, pattern, each ended by a NUL, and a NUL after the last pair.
std::wstring filterText(const FileTypeFilter& filter) {
  std::wstring text = utf8ToWide(filter.description);
  text.push_back(L'\0');
  text += utf8ToWide(filter.pattern);
  text.push_back(L'\0');
  text.push_back(L'\0');
  return text;
}

struct FileDialog {
  FileDialog(HWND owner, const FileTypeFilter& filter, const std::string& initialName)
      : filterText(z3mq::filterText(filter)), path(MAX_PATH * 4, L'\0') {
    const std::wstring initial = utf8ToWide(initialName);
    initial.copy(path.data(), path.size() - 1);
    // "*.json" gives a typed name without an extension ".json".
    const std::wstring pattern = utf8ToWide(filter.pattern);
    extension = pattern.substr(pattern.find_last_of(L'.') + 1);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The dialog structure points into this object's own strings, so a FileDialog is used only
    // where it is made.
    dialog.lpstrFilter = filterText.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrDefExt = extension.c_str();
  }

  std::string chosen(BOOL accepted) const {
    // The path up to its first NUL; a false result gives an empty string.
    return accepted ? wideToUtf8(std::wstring(path.c_str())) : std::string();
  }

  std::wstring filterText;
  std::wstring path;
  std::wstring extension;
  OPENFILENAMEW dialog{};
};

}  // namespace

std::string Win32FileDialogs::askSavePath(const std::string& suggestedName,
                                          const FileTypeFilter& filter) {
  FileDialog file(owner_, filter, suggestedName);
  // OFN_NOCHANGEDIR leaves the process's current directory where it was.
  file.dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  return file.chosen(::GetSaveFileNameW(&file.dialog));
}

std::string Win32FileDialogs::askOpenPath(const FileTypeFilter& filter) {
  FileDialog file(owner_, filter, {});
  file.dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  return file.chosen(::GetOpenFileNameW(&file.dialog));
}

}  // namespace z3mq
