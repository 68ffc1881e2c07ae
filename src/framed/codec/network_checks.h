#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framed/codec/field_check.h"
#include "framed/codec/network_settings.h"

namespace z3mq {

// Text lengths, in UTF-16 units as the window counts them (an emoji counts 2): SSID 1 to 32,
// password 8 to 63, device name 1 to 20, PIN code 4 to 8. Values that fail are kept; the messages
// only tell the user.

// WRITE on the network tab: the message of the first failing check in the order SSID,
// password, device name, PIN code; nullopt when all pass. Nothing is sent when one fails.
std::optional<std::string_view> firstNetworkLengthFailure(const NetworkSettings& settings);
// The same, with the field and its range.
std::optional<FieldCheckFailure> firstNetworkLengthFieldFailure(const NetworkSettings& settings);
// Every failing check, in that order.
std::vector<FieldCheckFailure> networkLengthFieldFailures(const NetworkSettings& settings);

// The page's check after every change of the device name: the messages of every failing
// check, in the order device name, PIN code, SSID, password.
std::vector<std::string_view> deviceNameCheckFailures(const NetworkSettings& settings);

// The texts of the records that WRITE sends for this capability code must fit the printer code
// page and hold no control character; a character it cannot hold is refused, never sent as '?',
// a control character never reaches a printer as a raw byte, and neither does a text that holds
// U+FFFD where bytes could not be read. Returns the message naming the first text that does not
// fit (SSID, Password, Device name, PIN-Code), nullopt when all fit. Texts of records that are
// not sent are not looked at.
std::optional<std::string> firstUnencodableNetworkText(std::string_view capabilityCode,
                                                       const NetworkSettings& settings);

}  // namespace z3mq
