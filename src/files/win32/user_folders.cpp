#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <stdexcept>

#include "files/file_being_written.h"
#include "files/program_arguments.h"

namespace z3mq {

std::filesystem::path userStateFolder() {
  // As a wide path: a profile folder such as C:\Users\김철수 has no narrow name in most code pages.
  if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local != nullptr && *local != L'\0') {
    return std::filesystem::path(local);
  }
  PWSTR folder = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder) == S_OK) {
    std::filesystem::path path(folder);
    CoTaskMemFree(folder);
    return path;
  }
  CoTaskMemFree(folder);
  throw std::runtime_error("the folder LOCALAPPDATA is not known");
}

std::vector<std::string> utf8Arguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; wide != nullptr && i < count; ++i) {
    arguments.push_back(pathText(std::filesystem::path(wide[i])));
  }
  LocalFree(wide);
  return arguments;
}

std::string fileNameKey(std::string_view name) {
  // Windows folders ignore case: "A.json" and "a.json" are one file.
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return key;
}

}  // namespace z3mq
