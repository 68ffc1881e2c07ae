/*
 * Checks the network tab's texts before WRITE: fixed length ranges counted in UTF-16 units, and
 * whether each text that is sent can reach the printer intact. The length checks run on all four
 * texts whatever the capability code is, in one of two orders: write order, Wi-Fi first, or the
 * device name order, Bluetooth first. firstUnencodableNetworkText tests only the texts the code
 * sends and stops at the first failing one, testing each for U+FFFD, then a control character,
 * then whether the code page can hold it.
 */
#include "framed/codec/network_checks.h"

#include <array>
#include <string>

#include "codec/code_page.h"
#include "codec/text.h"
#include "framed/codec/network_capability.h"

namespace z3mq {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

struct LengthCheck {
  // Picks the text to check; the captureless lambdas below convert to this pointer, so each check
  // is a constant.
  const std::string& (*text)(const NetworkSettings&);
  FieldCheckFailure failure;

  bool fails(const NetworkSettings& settings) const {
    // UTF-16 units, as the window counts them: 31 ASCII characters plus one emoji make 33 and fail
    // the SSID's 1 ~ 32, and an empty SSID fails at 0.
    const std::size_t length = utf16Length(text(settings));
    return length < static_cast<std::size_t>(failure.low) ||
           length > static_cast<std::size_t>(failure.high);
  }
};

constexpr LengthCheck kSsid{
    [](const NetworkSettings& s) -> const std::string& { return s.wifi.ssid; },
    {"Please check the number of characters in the SSID", "WIFI Info", "SSID", 1, 32,
     "characters"}};
constexpr LengthCheck kPassword{
    [](const NetworkSettings& s) -> const std::string& { return s.wifi.password.reveal(); },
    {"Please check the number of characters in the Password", "WIFI Info", "Password", 8, 63,
     "characters"}};
constexpr LengthCheck kDeviceName{
    [](const NetworkSettings& s) -> const std::string& { return s.bluetooth.deviceName; },
    {"Please check the number of characters in the Device name", "Bluetooth Info", "Device name", 1,
     20, "characters"}};
constexpr LengthCheck kPinCode{
    [](const NetworkSettings& s) -> const std::string& { return s.bluetooth.pinCode.reveal(); },
    {"Please check the number of characters in the PIN code", "Bluetooth Info", "PIN-Code", 4, 8,
     "characters"}};

constexpr std::array kWriteOrder{kSsid, kPassword, kDeviceName, kPinCode};
// The same four checks with Bluetooth first, for the device name messages.
constexpr std::array kDeviceNameCheckOrder{kDeviceName, kPinCode, kSsid, kPassword};

}  // namespace

std::vector<FieldCheckFailure> networkLengthFieldFailures(const NetworkSettings& settings) {
  std::vector<FieldCheckFailure> failures;
  for (const LengthCheck& check : kWriteOrder) {
    // Every failing check is kept, in write order.
    if (check.fails(settings)) failures.push_back(check.failure);
  }
  return failures;
}

std::optional<FieldCheckFailure> firstNetworkLengthFieldFailure(const NetworkSettings& settings) {
  const std::vector<FieldCheckFailure> failures = networkLengthFieldFailures(settings);
  if (failures.empty()) return std::nullopt;
  return failures.front();
}

std::optional<std::string_view> firstNetworkLengthFailure(const NetworkSettings& settings) {
  const auto failure = firstNetworkLengthFieldFailure(settings);
  if (!failure) return std::nullopt;
  return failure->message;
}

std::vector<std::string_view> deviceNameCheckFailures(const NetworkSettings& settings) {
  std::vector<std::string_view> messages;
  for (const LengthCheck& check : kDeviceNameCheckOrder) {
    if (check.fails(settings)) messages.push_back(check.failure.message);
  }
  return messages;
}

std::optional<std::string> firstUnencodableNetworkText(std::string_view capabilityCode,
                                                       const NetworkSettings& settings) {
  struct Text {
    bool sent;
    std::string_view label;
    // References into settings, which outlives the loop over the initializer list.
    const std::string& value;
  };
  const NetworkGroups groups = networkGroupsOf(capabilityCode);
  for (const Text& text :
       {Text{groups.wifi, "SSID", settings.wifi.ssid},
        Text{groups.wifi, "Password", settings.wifi.password.reveal()},
        Text{groups.bluetooth, "Device name", settings.bluetooth.deviceName},
        Text{groups.bluetooth, "PIN-Code", settings.bluetooth.pinCode.reveal()}}) {
    // A text of an interface the capability code does not name is not sent, so it is not checked.
    if (!text.sent) continue;
    // A text read with bytes the code page could not decode holds U+FFFD in their place; in a
    // code page that can hold U+FFFD itself (UTF-8, GB18030) writing it back would replace the
    // printer's bytes with it.
    if (text.value.find(kReplacementCharacter) != std::string_view::npos) {
      return "The " + std::string(text.label) + " holds bytes that code page " +
             printerCodePageName() + " could not read; enter it again";
    }
    // The character is reported in U+XXXX form, such as U+0009 for a tab inside the SSID.
    if (const auto control = firstControlCharacter(text.value)) {
      return "The " + std::string(text.label) + " contains the control character " + *control +
             ", which a printer text cannot hold";
    }
    // The last test, reached only by a text free of U+FFFD and control characters.
    if (!utf8ToAnsi(text.value)) {
      return "The " + std::string(text.label) + " contains a character that code page " +
             printerCodePageName() + " cannot hold";
    }
  }
  return std::nullopt;
}

}  // namespace z3mq
