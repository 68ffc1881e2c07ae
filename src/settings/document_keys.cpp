/*
 * Refuses keys a settings document does not know and suggests the nearest known one. The known
 * keys come from serializing a default document of the family with every optional part switched
 * on, plus the backup key. The check therefore follows whatever the serializers write. The walk
 * descends only where the document and the reference both hold an object under the same key;
 * arrays and their elements are not checked. A key is also accepted when currentQ470Key maps it to
 * a known one.
 */
#include "settings/document_keys.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "settings/backups.h"
#include "settings/document_error.h"
#include "settings/q470_document.h"
#include "settings/z3m_document.h"

namespace z3mq {
namespace {

// A document of the family with every key it can have: every network group, every font version.
Json everyKey(PrinterFamily family) {
  Json json;
  if (family == PrinterFamily::Q470) {
    Q470Document document;
    // All three network groups switched on, so the keys of each appear in the reference.
    document.networkGroups = {true, true, true};
    json = q470DocumentJson(document);
  } else {
    Z3mDocument document;
    // The optional font versions and menu block are filled in only so that their keys are present.
    document.identity.fontVersions = FontVersions{};
    document.block = MenuBlock{};
    json = z3mDocumentJson(document);
  }
  // The empty value does not matter; only the key is compared.
  json[kBackupKey] = {{"savedAt", ""}};
  return json;
}

bool isKnown(std::string_view key, const Json& known) {
  return known.contains(key) || known.contains(currentQ470Key(key));
}

// Levenshtein distance kept in one row: row[j] is the distance between a's first i characters and
// b's first j, and diagonal holds the previous row's value at j-1. "SSDI" to "SSID" gives 2.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A key as a message quotes it: a document may hold a key of any length.
void refuseUnknown(const Json& object, const Json& known, const std::string& path) {
  for (const auto& [key, value] : object.items()) {
    if (!isKnown(key, known)) {
      throw DocumentError(fieldPath(path, shownText(key)) + ": unknown key; did you mean \"" +
                          nearestKey(key, known) + "\"?");
    }
    // Descends only when the key itself, not its currentQ470Key form, is in the reference and both
    // sides are objects.
    const auto twin = known.find(key);
    if (twin != known.end() && value.is_object() && twin->is_object()) {
      refuseUnknown(value, *twin, fieldPath(path, key));
    }
  }
}

}  // namespace

std::string nearestKey(std::string_view key, const Json& known) {
  // "ssid" means "SSID", however near "Mode" is by letters.
  const auto sameLetters = [key](std::string_view candidate) {
    return std::equal(key.begin(), key.end(), candidate.begin(), candidate.end(),
                      [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(b));
                      });
  };
  for (const auto& [candidate, value] : known.items()) {
    // A case-insensitive match wins outright, whatever the edit distances are.
    if (sameLetters(candidate)) return candidate;
  }
  std::string nearest;
  std::size_t best = std::string::npos;
  for (const auto& [candidate, value] : known.items()) {
    const std::size_t distance = editDistance(key, candidate);
    // The strict < keeps the first candidate in document order on a tie; an empty reference gives
    // an empty text.
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

void refuseUnknownKeys(const Json& document, PrinterFamily family) {
  refuseUnknown(document, everyKey(family), "");
}

}  // namespace z3mq
