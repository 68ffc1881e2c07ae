#include "settings/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "settings/document_error.h"
#include "settings/document_keys.h"
#include "settings/z3m_document.h"

namespace z3mq {

std::string_view familyKey(PrinterFamily family) {
  switch (family) {
    case PrinterFamily::Q470:
      return "q470";
    case PrinterFamily::Z3M:
      return "z3m";
    case PrinterFamily::None:
      break;
  }
  return "";
}

PrinterFamily familyOfKey(std::string_view key) {
  if (key == familyKey(PrinterFamily::Q470)) return PrinterFamily::Q470;
  if (key == familyKey(PrinterFamily::Z3M)) return PrinterFamily::Z3M;
  return PrinterFamily::None;
}

Json readSettingsFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(pathFromUtf8(path), error)) {
    throw DocumentError(path + ": is a directory; give the settings file made by \"z3mq read\"");
  }
  std::ifstream file(pathFromUtf8(path));
  if (!file) throw DocumentError(path + ": cannot be read (" + std::strerror(errno) + ")");
  return parseSettingsFile(file, path);
}

Json parseSettingsFile(std::istream& file, const std::string& name) {
  Json document;
  try {
    document = Json::parse(file, nullptr, false);
  } catch (const std::ios_base::failure&) {
    // The stream library reports a failed read (EIO, EISDIR) by throwing.
    throw DocumentError(name + ": cannot be read (" + std::strerror(errno) + ")");
  }
  if (document.is_discarded()) {
    throw DocumentError(name + ": not a JSON document");
  }
  if (!document.is_object()) {
    throw DocumentError(name + ": expected a settings object from \"z3mq read\"");
  }
  return document;
}

std::string settingsFileText(const Json& document) {
  return document.dump(2) + '\n';
}

std::optional<std::string> writeSettingsFile(const std::filesystem::path& path,
                                             const Json& document) {
  // Written beside the target, so that the rename stays within one file system.
  std::filesystem::path temporary = path;
  temporary += ".saving";
  std::error_code ignored;
  std::ofstream file(temporary, std::ios::out | std::ios::trunc);
  if (!file) return std::strerror(errno);
  file << settingsFileText(document);
  file.close();
  if (!file) {
    const std::string reason = std::strerror(errno);
    std::filesystem::remove(temporary, ignored);
    return reason;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, ignored);
    return error.message();
  }
  return std::nullopt;
}

std::filesystem::path pathFromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string settingsFileName(const Json& document, const std::string& devicePath) {
  const Json& identity = document.contains("identity") ? document["identity"] : Json::object();
  std::string name = identity.value("serialNumber", "");
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     std::all_of(name.begin(), name.end(), [](unsigned char c) {
                       return std::isalnum(c) || c == '-' || c == '_' || c == '.';
                     });
  if (!plain) name = devicePath.substr(devicePath.find_last_of('/') + 1);
  return name + ".json";
}

std::string familyName(PrinterFamily family) {
  std::string name(familyKey(family));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

namespace {

// The family whose settings groups the document holds, or None when it holds neither's.
PrinterFamily contentFamily(const Json& document) {
  if (document.contains("menu")) return PrinterFamily::Z3M;
  if (document.contains("printing") || document.contains("network")) return PrinterFamily::Q470;
  return PrinterFamily::None;
}

}  // namespace

PrinterFamily documentFamily(const Json& document) {
  const auto family = document.find("family");
  const PrinterFamily named = family != document.end() && family->is_string()
                                  ? familyOfKey(family->get<std::string>())
                                  : PrinterFamily::None;
  if (named == PrinterFamily::None) {
    throw DocumentError("family: expected \"q470\" or \"z3m\"");
  }
  // An edited family would otherwise surface as a missing group of the other family.
  const PrinterFamily held = contentFamily(document);
  if (held != PrinterFamily::None && held != named) {
    throw DocumentError("family: this document holds " + familyName(held) +
                        " settings but says \"" + std::string(familyKey(named)) +
                        "\"; set it back to \"" + std::string(familyKey(held)) + "\"");
  }
  return named;
}

SettingsToWrite settingsToWrite(const Json& document, const Q470Document& q470Base) {
  SettingsToWrite settings;
  settings.family = documentFamily(document);
  refuseUnknownKeys(document, settings.family);
  if (settings.family == PrinterFamily::Q470) {
    settings.q470 = q470DocumentFromJson(document, q470Base);
  } else {
    settings.z3m = z3mMenuFromJson(document);
  }
  return settings;
}

void requireSameFamily(PrinterFamily documentFamily, PrinterFamily printerFamily) {
  if (documentFamily == printerFamily) return;
  throw DocumentError("this document is for family " + familyName(documentFamily) +
                      "; the printer is " + familyName(printerFamily));
}

}  // namespace z3mq
