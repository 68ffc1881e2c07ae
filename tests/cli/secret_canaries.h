#pragma once

// Secrets of their own for the printer and for the document, and a search for them in every form
// they could leave in.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace z3mq::testing {

inline const std::string kPrinterPassword = "Kanari-alt-58";
inline const std::string kPrinterPin = "Pk7-Zq9";
inline const std::string kDocumentPassword = "Kanari-neu-91";
inline const std::string kDocumentPin = "Dq4-Vx8";

inline const std::vector<std::string> kPrinterSecrets{kPrinterPassword, kPrinterPin};
inline const std::vector<std::string> kAllSecrets{kPrinterPassword, kPrinterPin, kDocumentPassword,
                                                  kDocumentPin};

// Each form a secret could leave in: as text, and its bytes as hex the way frame descriptions
// ("4B 61"), traces and recordings ("4b61") write them; a framed or legacy message carries the
// same bytes behind its length.
inline std::vector<std::string> formsOf(const std::string& secret) {
  std::string spaced, upper, lower;
  for (const unsigned char c : secret) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", c);
    spaced += (spaced.empty() ? "" : " ") + std::string(digits);
    upper += digits;
    std::snprintf(digits, sizeof digits, "%02x", c);
    lower += digits;
  }
  return {secret, spaced, upper, lower};
}

// The first form of one of the secrets that the text holds.
inline std::optional<std::string> leaked(const std::string& text,
                                         const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    for (const std::string& form : formsOf(secret)) {
      if (text.find(form) != std::string::npos) return form;
    }
  }
  return std::nullopt;
}

}  // namespace z3mq::testing
