#include "settings/q470_document.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "codec/text.h"
#include "framed/codec/print_setting_lists.h"
#include "settings/document_error.h"

namespace z3mq {
namespace {

constexpr auto kCodePageTexts = [] {
  std::array<std::string_view, kCodePages.size()> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kCodePages[i].text;
  return texts;
}();

// One list of the printing page, under its group box and label.
struct ListField {
  std::string_view group;
  std::string_view label;
  std::span<const std::string_view> items;
  int PrintSettings::*value;
  bool written;  // Auto Cut mode is reported by the printer but never written
};

const std::array<ListField, 20> kPrintingLists{{
    {"Font system", "Codepage type", kCodePageTypeItems, &PrintSettings::codePageType, true},
    {"Font system", "Codepage", kCodePageTexts, &PrintSettings::codePage, true},
    {"Font system", "Multi-Language font", kMultiLanguageFontItems,
     &PrintSettings::multiLanguageFont, true},
    {"Font system", "International character set", kInternationalCharacterSetItems,
     &PrintSettings::internationalCharacterSet, true},
    {"Serial Settings", "Baudrate", kBaudRateItems, &PrintSettings::baudRate, true},
    {"Serial Settings", "Parity bit", kParityItems, &PrintSettings::parity, true},
    {"Serial Settings", "Handshaking", kHandshakingItems, &PrintSettings::handshaking, true},
    {"Printing system", "Printing speed", kPrintingSpeedItems, &PrintSettings::printingSpeed, true},
    {"Printing system", "Paper width", kPaperWidthItems, &PrintSettings::paperWidth, true},
    {"Printing system", "Column", kColumnItems, &PrintSettings::column, true},
    {"Printing system", "Print density", kPrintDensityItems, &PrintSettings::printDensity, true},
    {"Interface", "USB mode", kUsbModeItems, &PrintSettings::usbMode, true},
    {"Interface", "Handshaking Operation", kHandshakingOperationItems,
     &PrintSettings::handshakingOperation, true},
    {"Autocut & Sound", "Error sound", kSoundItems, &PrintSettings::errorSound, true},
    {"Autocut & Sound", "Print finish sound", kSoundItems, &PrintSettings::printFinishSound, true},
    {"Autocut & Sound", "External buzzer pattern", kExternalBuzzerPatternItems,
     &PrintSettings::externalBuzzerPattern, true},
    {"Autocut & Sound", "Auto Cut mode", kAutoCutModeItems, &PrintSettings::autoCutMode, false},
    {"Autocut & Sound", "Near Sensor Sound", kNearSensorSoundItems, &PrintSettings::nearSensorSound,
     true},
    {"Autocut & Sound", "Paper Saving Mode", kPaperSavingModeItems, &PrintSettings::paperSavingMode,
     true},
    {kBlackMarkGroup, kBlackMarkMode, kBlackMarkModeItems, &PrintSettings::blackMarkMode, true},
}};

// The page keeps three Black Mark distances as the texts typed; the document holds numbers.
struct TextNumberField {
  std::string_view label;
  std::string PrintSettings::*text;
};
constexpr std::array<TextNumberField, 3> kBlackMarkTexts{{
    {"Print After Black Mark", &PrintSettings::printAfterBlackMark},
    {"Cut After Black Mark", &PrintSettings::cutAfterBlackMark},
    {"BM Value", &PrintSettings::bmValue},
}};

// The two custom switches that travel, by the hidden labels of their check boxes. Documents
// written by 0.1.0 named them by control id; write still takes those names.
struct SwitchField {
  std::string_view label;
  std::string_view oldKey;
  std::size_t position;
};
constexpr std::array<SwitchField, 2> kSwitches{
    {{"Emphasized mode", "1087", kSwitch1087}, {"Tab Ignored", "1086", kSwitch1086}}};
constexpr std::string_view kSwitchGroup = "Customized Settings";

constexpr std::string_view kEthernetGroup = "Ethernet Info";
constexpr std::string_view kWifiGroup = "WIFI Info";
constexpr std::string_view kBluetoothGroup = "Bluetooth Info";

Json printingJson(const PrintSettings& settings, const UnlistedValues& unlisted) {
  Json printing = Json::object();
  for (const ListField& field : kPrintingLists) {
    const int index = settings.*field.value;
    const auto held = unlistedValue(unlisted, field.label, index);
    printing[field.group][field.label] = held ? Json(*held) : itemJson(field.items, index);
  }
  Json& blackMark = printing[kBlackMarkGroup];
  blackMark["Black Mark Length"] = settings.blackMarkLengthMm;
  blackMark["Black Mark Width"] = settings.blackMarkWidthMm;
  for (const TextNumberField& field : kBlackMarkTexts) {
    blackMark[field.label] = leadingInteger(settings.*field.text);
  }
  for (const SwitchField& field : kSwitches) {
    printing[kSwitchGroup][field.label] = settings.customSwitches[field.position];
  }
  return printing;
}

// Values the document does not carry (data bits, stop bits, Auto Cut mode, the other custom
// switches) keep those of `settings`.
PrintSettings printingFromJson(const Json& printing, const std::string& path,
                               PrintSettings settings, UnlistedValues& unlisted) {
  unlisted.clear();
  for (const ListField& field : kPrintingLists) {
    if (!field.written) continue;
    const std::string group = fieldPath(path, field.group);
    const Json& values = requireObject(printing, field.group, path);
    const auto number = values.find(field.label);
    if (number != values.end() && number->is_number_unsigned() && *number <= 0xFF) {
      // A value no item stands for, as read from a printer: written back as it is.
      unlisted[std::string(field.label)] = {number->get<std::uint8_t>(), -1};
      settings.*field.value = -1;
      continue;
    }
    settings.*field.value = requireItem(values, field.label, field.items, group);
  }
  const std::string group = fieldPath(path, kBlackMarkGroup);
  const Json& blackMark = requireObject(printing, kBlackMarkGroup, path);
  settings.blackMarkLengthMm = requireInt(blackMark, "Black Mark Length", group);
  settings.blackMarkWidthMm = requireInt(blackMark, "Black Mark Width", group);
  for (const TextNumberField& field : kBlackMarkTexts) {
    settings.*field.text = std::to_string(requireInt(blackMark, field.label, group));
  }
  const Json& switches = requireObject(printing, kSwitchGroup, path);
  for (const SwitchField& field : kSwitches) {
    const bool old = !switches.contains(field.label) && switches.contains(field.oldKey);
    settings.customSwitches[field.position] =
        requireBool(switches, old ? field.oldKey : field.label, fieldPath(path, kSwitchGroup));
  }
  return settings;
}

constexpr std::string_view kLocalPortKey = "Local Port";

// The Ethernet group also shows the local port, between the mask and the MAC address.
void addIpJson(const IpInterfaceSettings& ip, Json& group,
               std::optional<std::int32_t> localPort = std::nullopt) {
  group["DHCP mode"] = itemJson(kDhcpModeItems, ip.dhcpMode);
  group["IP Address"] = addressText(ip.address);
  group["Gateway IP"] = addressText(ip.gateway);
  group["Subnet Mask"] = addressText(ip.subnetMask);
  if (localPort) group[kLocalPortKey] = *localPort;
  group["MAC Address"] = ip.macAddress;
}

// The page turns any local port typed back into 9100, so no other value can be written.
// Documents made before it was carried leave it out.
void readLocalPort(const Json& group, const std::string& path, std::int32_t& localPort) {
  if (!group.contains(kLocalPortKey)) return;
  const std::int32_t port = requireInt(group, kLocalPortKey, path);
  const std::int32_t fixed = NetworkSettings{}.localPort;
  if (port != fixed) {
    throw DocumentError(fieldPath(path, kLocalPortKey) + ": " + std::to_string(port) +
                        " cannot be written; the printers' local port is fixed at " +
                        std::to_string(fixed));
  }
  localPort = port;
}

void readIp(const Json& group, const std::string& path, IpInterfaceSettings& ip) {
  ip.dhcpMode = requireItem(group, "DHCP mode", kDhcpModeItems, path);
  ip.address = requireAddress(group, "IP Address", path);
  ip.gateway = requireAddress(group, "Gateway IP", path);
  ip.subnetMask = requireAddress(group, "Subnet Mask", path);
}

Json networkJson(const NetworkSettings& settings, const NetworkGroups& groups) {
  Json network = Json::object();
  if (groups.ethernet) addIpJson(settings.ethernet, network[kEthernetGroup], settings.localPort);
  if (groups.wifi) {
    Json& wifi = network[kWifiGroup];
    wifi["Mode"] = itemJson(kWifiModeItems, settings.wifi.mode);
    wifi["SSID"] = settings.wifi.ssid;
    wifi["Password"] = settings.wifi.password.reveal();
    wifi["Security protocol"] = itemJson(kSecurityProtocolItems, settings.wifi.securityProtocol);
    wifi["Encrytion"] = itemJson(kEncryptionItems, settings.wifi.encryption);
    addIpJson(settings.wifi.ip, wifi);
  }
  if (groups.bluetooth) {
    Json& bluetooth = network[kBluetoothGroup];
    bluetooth["Device name"] = settings.bluetooth.deviceName;
    bluetooth["PIN-Code"] = settings.bluetooth.pinCode.reveal();
    bluetooth["Device Address"] = settings.bluetooth.address;
  }
  return network;
}

// Groups the document leaves out keep the values the document started from.
void readNetwork(const Json& network, const std::string& path, Q470Document& document) {
  NetworkSettings& settings = document.network;
  NetworkGroups& groups = document.networkGroups;
  groups.ethernet = network.contains(kEthernetGroup);
  if (groups.ethernet) {
    const Json& ethernet = requireObject(network, kEthernetGroup, path);
    readIp(ethernet, fieldPath(path, kEthernetGroup), settings.ethernet);
    readLocalPort(ethernet, fieldPath(path, kEthernetGroup), settings.localPort);
  }
  groups.wifi = network.contains(kWifiGroup);
  if (groups.wifi) {
    const std::string group = fieldPath(path, kWifiGroup);
    const Json& wifi = requireObject(network, kWifiGroup, path);
    settings.wifi.mode = requireItem(wifi, "Mode", kWifiModeItems, group);
    settings.wifi.ssid = requireText(wifi, "SSID", group);
    settings.wifi.password = Secret(requireText(wifi, "Password", group));
    settings.wifi.securityProtocol =
        requireItem(wifi, "Security protocol", kSecurityProtocolItems, group);
    settings.wifi.encryption = requireItem(wifi, "Encrytion", kEncryptionItems, group);
    readIp(wifi, group, settings.wifi.ip);
  }
  groups.bluetooth = network.contains(kBluetoothGroup);
  if (groups.bluetooth) {
    const std::string group = fieldPath(path, kBluetoothGroup);
    const Json& bluetooth = requireObject(network, kBluetoothGroup, path);
    settings.bluetooth.deviceName = requireText(bluetooth, "Device name", group);
    settings.bluetooth.pinCode = Secret(requireText(bluetooth, "PIN-Code", group));
  }
}

}  // namespace

Json q470IdentityJson(const Q470PrinterIdentity& identity) {
  return Json{{"modelName", identity.modelName},
              {"firmwareVersion", identity.firmwareVersion},
              {"fontVersion", identity.fontVersion},
              {"serialNumber", identity.serialNumber},
              {"capabilityCode", identity.capabilityCode}};
}

Json q470DocumentJson(const Q470Document& document) {
  Json json = Json::object();
  json["family"] = "q470";
  json["identity"] = q470IdentityJson(document.identity);
  json["printing"] = printingJson(document.printing, document.unlisted);
  json["network"] = networkJson(document.network, document.networkGroups);
  return json;
}

Q470Document q470DocumentFromJson(const Json& json, const Q470Document& base) {
  Q470Document document = base;
  document.printing = printingFromJson(requireObject(json, "printing", ""), "printing",
                                       base.printing, document.unlisted);
  readNetwork(requireObject(json, "network", ""), "network", document);
  return document;
}

std::string_view currentQ470Key(std::string_view key) {
  for (const SwitchField& field : kSwitches) {
    if (key == field.oldKey) return field.label;
  }
  return key;
}

}  // namespace z3mq
