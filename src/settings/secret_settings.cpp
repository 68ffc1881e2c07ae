/*
 * Names the two network secrets, the Wi-Fi password and the Bluetooth PIN code, in one table that
 * both the path test and the masking read.
 */
#include "settings/secret_settings.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "codec/secret.h"

namespace z3mq {
namespace {

struct SecretSetting {
  std::string_view group;
  std::string_view key;
};
// The Z3M's module secrets are never read into a document: they are Q470 settings alone.
constexpr std::array<SecretSetting, 2> kSecretSettings{
    {{"WIFI Info", "Password"}, {"Bluetooth Info", "PIN-Code"}}};

}  // namespace

// Only a three-part path under network matches, so a key of the same name deeper down or in
// another group is no secret.
bool isSecretSetting(const std::vector<std::string>& path) {
  return path.size() == 3 && path[0] == "network" &&
         std::any_of(kSecretSettings.begin(), kSecretSettings.end(), [&](const SecretSetting& s) {
           return path[1] == s.group && path[2] == s.key;
         });
}

Json withSecretsMasked(Json document) {
  if (!document.is_object()) return document;
  const auto network = document.find("network");
  if (network == document.end() || !network->is_object()) return document;
  for (const SecretSetting& secret : kSecretSettings) {
    const auto group = network->find(std::string(secret.group));
    // Masking never adds a key: a secret the document lacks stays absent.
    if (group == network->end() || !group->is_object() || !group->contains(std::string(secret.key)))
      continue;
    (*group)[std::string(secret.key)] = kMaskedSecret;
  }
  return document;
}

}  // namespace z3mq
