#pragma once

#include <string>
#include <vector>

#include "settings/json_fields.h"

namespace z3mq {

// Whether a setting of a document, by its path ({"network", "WIFI Info", "Password"}), is one of
// the printers' secrets: the Wi-Fi password and the Bluetooth PIN code.
bool isSecretSetting(const std::vector<std::string>& path);

// The document with every secret it holds shown as "********": what any output but a settings
// document shows of it.
Json withSecretsMasked(Json document);

}  // namespace z3mq
