#include "settings/json_text.h"

#include <map>
#include <vector>

#include "settings/document_error.h"

namespace z3mq {
namespace {

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// The line and column of the byte at `offset` (the end of the text when past it). Columns count
// characters, as editors show them: UTF-8 continuation bytes do not count.
TextPosition positionOf(std::string_view text, std::size_t offset) {
  TextPosition position;
  const std::size_t end = std::min(offset, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++position.column;
    }
  }
  return position;
}

// The parser's own reason, without its exception tag and without the raw text it last read
// (the position already shows where).
std::string parserReason(const std::string& what) {
  std::string reason = what;
  if (const std::size_t dash = reason.find(" - "); dash != std::string::npos) {
    reason.erase(0, dash + 3);
  } else if (const std::size_t tag = reason.find("] "); tag != std::string::npos) {
    reason.erase(0, tag + 2);
  }
  if (const std::size_t lastRead = reason.find("; last read: '"); lastRead != std::string::npos) {
    const std::size_t expected = reason.find("'; expected ", lastRead);
    reason.erase(lastRead,
                 expected == std::string::npos ? std::string::npos : expected + 1 - lastRead);
  }
  return reason;
}

// One object or array being scanned: where it sits, and for an object the keys seen so far with
// the line of each.
struct OpenValue {
  std::string path;
  bool isObject = false;
  std::size_t commas = 0;
  std::map<std::string, std::size_t> keyLines;
};

std::string memberPath(const OpenValue& parent, const std::string& key) {
  return parent.path.empty() ? key : parent.path + "." + key;
}

std::string elementPath(const OpenValue& parent) {
  return parent.path + "[" + std::to_string(parent.commas) + "]";
}

// Scans text the parser has accepted: strings, brackets and commas are all that matter there.
void refuseRepeatedKeys(std::string_view text, const std::string& name) {
  std::vector<OpenValue> open;
  std::string pendingPath;  // of the value that follows the last key
  std::size_t line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '{' || c == '[') {
      std::string path = open.empty()           ? std::string()
                         : open.back().isObject ? pendingPath
                                                : elementPath(open.back());
      open.push_back({std::move(path), c == '{', 0, {}});
    } else if (c == '}' || c == ']') {
      open.pop_back();
    } else if (c == ',' && !open.empty()) {
      ++open.back().commas;
    } else if (c == '"') {
      const std::size_t start = i;
      for (++i; text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      std::size_t next = i + 1;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r' ||
                                    text[next] == '\n')) {
        ++next;
      }
      if (next >= text.size() || text[next] != ':') continue;
      const std::string key = Json::parse(text.substr(start, i + 1 - start)).get<std::string>();
      OpenValue& object = open.back();
      const auto [first, added] = object.keyLines.try_emplace(key, line);
      if (!added) {
        throw DocumentError(name + ": line " + std::to_string(line) + ": the key \"" +
                            shownText(key) + "\" is given twice " +
                            (object.path.empty() ? std::string("at the top level")
                                                 : "in " + shownText(object.path)) +
                            " (first on line " + std::to_string(first->second) +
                            "); keep the one you mean");
      }
      pendingPath = memberPath(object, key);
    }
  }
}

}  // namespace

Json parseJsonText(std::string_view text, const std::string& name) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // `byte` counts from 1 and points at the character the parser stopped on.
    const TextPosition at = positionOf(text, error.byte == 0 ? 0 : error.byte - 1);
    throw DocumentError(name + ": not a JSON document: line " + std::to_string(at.line) +
                        ", column " + std::to_string(at.column) + ": " +
                        parserReason(error.what()));
  } catch (const Json::exception& error) {
    // A number too large for any value: the parser names the number itself.
    throw DocumentError(name + ": not a JSON document: " + parserReason(error.what()));
  }
  refuseRepeatedKeys(text, name);
  return document;
}

}  // namespace z3mq
