#include "settings/q470_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "codec/text.h"
#include "framed/codec/black_mark.h"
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
// A text the printer's code page cannot show goes as {"bytes": "53 68 FF", "shown": "Sh\ufffd"}.
constexpr std::string_view kTextBytesKey = "bytes";
constexpr std::string_view kWifiGroup = "WIFI Info";
constexpr std::string_view kBluetoothGroup = "Bluetooth Info";

// The Black Mark distances the printer counts in dots; whole millimetres unless it holds a
// number of dots that is none, which the document then gives in eighths.
constexpr std::array<std::string_view, 4> kDistances{
    "Black Mark Length", "Black Mark Width", "Print After Black Mark", "Cut After Black Mark"};

bool isDistance(std::string_view group, std::string_view label) {
  return group == kBlackMarkGroup &&
         std::find(kDistances.begin(), kDistances.end(), label) != kDistances.end();
}

// Signed, low byte first, as the printer counts dots.
std::int64_t signedLe(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  const unsigned bits = static_cast<unsigned>(bytes.size() * 8);
  if (bits < 64 && (value >> (bits - 1) & 1) != 0) value |= ~std::uint64_t{0} << bits;
  return static_cast<std::int64_t>(value);
}

// The value the document shows for group.label: its held bytes where they stand, else `shown`.
Json heldOr(const Q470Document& document, std::string_view group, std::string_view label,
            Json shown) {
  // A text with a control character is no text a page can show either.
  const bool valueShown = shown.is_string()
                              ? !firstControlCharacter(shown.get_ref<const std::string&>())
                              : !shown.is_null();
  const auto held = standingHeldBytes(document, group, label, valueShown);
  if (!held) return shown;
  // A text says what it shows, beside the bytes that travel.
  if (holdsText(group, label)) return Json{{kTextBytesKey, hexBytesText(*held)}, {"shown", shown}};
  if (isDistance(group, label)) return static_cast<double>(signedLe(*held)) / kDotsPerMm;
  if (held->size() == 1) return held->front();
  return hexBytesText(*held);
}

// Takes the held bytes a document gives in place of group.label's value; false when the value
// is not of that form (an item text, a whole number of millimetres, true or false).
bool readHeld(const Json& values, std::string_view group, std::string_view label,
              Q470Document& document) {
  const auto value = values.find(label);
  const std::size_t width = heldWidth(group, label);
  if (value == values.end() || (width == 0 && !holdsText(group, label))) return false;
  std::vector<std::uint8_t> wire;
  if (holdsText(group, label)) {
    if (!value->is_object() || !value->contains(kTextBytesKey)) return false;
    const Json& bytes = (*value)[kTextBytesKey];
    const auto held =
        bytes.is_string() ? hexBytes(bytes.get_ref<const std::string&>()) : std::nullopt;
    if (!held || held->size() > 0xFF) return false;
    wire = *held;
  } else if (isDistance(group, label)) {
    if (!value->is_number_float()) return false;
    const double dots = value->get<double>() * kDotsPerMm;
    const double limit = std::ldexp(1.0, static_cast<int>(width * 8 - 1));
    if (dots != std::trunc(dots) || dots < -limit || dots >= limit) return false;
    const auto whole = static_cast<std::int64_t>(dots);
    for (std::size_t i = 0; i < width; ++i)
      wire.push_back(static_cast<std::uint8_t>(whole >> 8 * i));
  } else if (width == 1) {
    if (!value->is_number_unsigned() || *value > 0xFF) return false;
    wire.push_back(value->get<std::uint8_t>());
  } else {
    const auto bytes =
        value->is_string() ? hexBytes(value->get_ref<const std::string&>()) : std::nullopt;
    if (!bytes || bytes->size() != width) return false;
    wire = *bytes;
  }
  document.held[heldKey(group, label)] = {std::move(wire), {}};
  return true;
}

// A network text: the text, or the bytes held in place of one that cannot be shown, which it
// shows as the printer's code page reads them.
std::string readText(const Json& values, std::string_view group, std::string_view label,
                     const std::string& path, Q470Document& document) {
  if (readHeld(values, group, label, document)) {
    return ansiToUtf8(document.held.at(heldKey(group, label)).wire);
  }
  return requireText(values, label, path);
}

// A list whose value is the item text, or the bytes held in place of one.
Json listJson(const Q470Document& document, std::string_view group, std::string_view label,
              std::span<const std::string_view> items, int index) {
  return heldOr(document, group, label, itemJson(items, index));
}

int readList(const Json& values, std::string_view group, std::string_view label,
             std::span<const std::string_view> items, const std::string& path,
             Q470Document& document) {
  if (readHeld(values, group, label, document)) return -1;
  return requireItem(values, label, items, path);
}

Json printingJson(const Q470Document& document) {
  const PrintSettings& settings = document.printing;
  Json printing = Json::object();
  for (const ListField& field : kPrintingLists) {
    printing[field.group][field.label] =
        listJson(document, field.group, field.label, field.items, settings.*field.value);
  }
  Json& blackMark = printing[kBlackMarkGroup];
  const auto distance = [&](std::string_view label, std::int32_t mm) {
    blackMark[label] = heldOr(document, kBlackMarkGroup, label, mm);
  };
  distance("Black Mark Length", settings.blackMarkLengthMm);
  distance("Black Mark Width", settings.blackMarkWidthMm);
  for (const TextNumberField& field : kBlackMarkTexts) {
    distance(field.label, leadingInteger(settings.*field.text));
  }
  for (const SwitchField& field : kSwitches) {
    printing[kSwitchGroup][field.label] =
        heldOr(document, kSwitchGroup, field.label, settings.customSwitches[field.position]);
  }
  return printing;
}

// Values the document does not carry (data bits, stop bits, Auto Cut mode, the other custom
// switches) keep those of the document it started from.
void readPrinting(const Json& printing, const std::string& path, Q470Document& document) {
  PrintSettings& settings = document.printing;
  for (const ListField& field : kPrintingLists) {
    if (!field.written) continue;
    const Json& values = requireObject(printing, field.group, path);
    settings.*field.value = readList(values, field.group, field.label, field.items,
                                     fieldPath(path, field.group), document);
  }
  const std::string group = fieldPath(path, kBlackMarkGroup);
  const Json& blackMark = requireObject(printing, kBlackMarkGroup, path);
  // A distance held in eighths shows the whole millimetres toward zero, as a read shows it.
  const auto distance = [&](std::string_view label) {
    if (readHeld(blackMark, kBlackMarkGroup, label, document)) {
      return static_cast<std::int32_t>(blackMark[label].get<double>());
    }
    return requireInt(blackMark, label, group);
  };
  settings.blackMarkLengthMm = distance("Black Mark Length");
  settings.blackMarkWidthMm = distance("Black Mark Width");
  for (const TextNumberField& field : kBlackMarkTexts) {
    settings.*field.text = std::to_string(distance(field.label));
  }
  const Json& switches = requireObject(printing, kSwitchGroup, path);
  for (const SwitchField& field : kSwitches) {
    const bool old = !switches.contains(field.label) && switches.contains(field.oldKey);
    if (!old && readHeld(switches, kSwitchGroup, field.label, document)) {
      settings.customSwitches[field.position] = false;
      continue;
    }
    settings.customSwitches[field.position] =
        requireBool(switches, old ? field.oldKey : field.label, fieldPath(path, kSwitchGroup));
  }
}

constexpr std::string_view kLocalPortKey = "Local Port";

// The Ethernet group also shows the local port, between the mask and the MAC address.
void addIpJson(const Q470Document& document, std::string_view name, const IpInterfaceSettings& ip,
               Json& group, std::optional<std::int32_t> localPort = std::nullopt) {
  group["DHCP mode"] = listJson(document, name, "DHCP mode", kDhcpModeItems, ip.dhcpMode);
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

void readIp(const Json& group, std::string_view name, const std::string& path,
            IpInterfaceSettings& ip, Q470Document& document) {
  ip.dhcpMode = readList(group, name, "DHCP mode", kDhcpModeItems, path, document);
  ip.address = requireAddress(group, "IP Address", path);
  ip.gateway = requireAddress(group, "Gateway IP", path);
  ip.subnetMask = requireAddress(group, "Subnet Mask", path);
}

Json networkJson(const Q470Document& document) {
  const NetworkSettings& settings = document.network;
  const NetworkGroups& groups = document.networkGroups;
  Json network = Json::object();
  if (groups.ethernet) {
    addIpJson(document, kEthernetGroup, settings.ethernet, network[kEthernetGroup],
              settings.localPort);
  }
  if (groups.wifi) {
    Json& wifi = network[kWifiGroup];
    const auto list = [&](std::string_view label, std::span<const std::string_view> items,
                          int index) {
      wifi[label] = listJson(document, kWifiGroup, label, items, index);
    };
    list("Mode", kWifiModeItems, settings.wifi.mode);
    wifi["SSID"] = heldOr(document, kWifiGroup, "SSID", settings.wifi.ssid);
    wifi["Password"] = heldOr(document, kWifiGroup, "Password", settings.wifi.password.reveal());
    list("Security protocol", kSecurityProtocolItems, settings.wifi.securityProtocol);
    list("Encrytion", kEncryptionItems, settings.wifi.encryption);
    addIpJson(document, kWifiGroup, settings.wifi.ip, wifi);
  }
  if (groups.bluetooth) {
    Json& bluetooth = network[kBluetoothGroup];
    bluetooth["Device name"] =
        heldOr(document, kBluetoothGroup, "Device name", settings.bluetooth.deviceName);
    bluetooth["PIN-Code"] =
        heldOr(document, kBluetoothGroup, "PIN-Code", settings.bluetooth.pinCode.reveal());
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
    readIp(ethernet, kEthernetGroup, fieldPath(path, kEthernetGroup), settings.ethernet, document);
    readLocalPort(ethernet, fieldPath(path, kEthernetGroup), settings.localPort);
  }
  groups.wifi = network.contains(kWifiGroup);
  if (groups.wifi) {
    const std::string group = fieldPath(path, kWifiGroup);
    const Json& wifi = requireObject(network, kWifiGroup, path);
    const auto list = [&](std::string_view label, std::span<const std::string_view> items) {
      return readList(wifi, kWifiGroup, label, items, group, document);
    };
    settings.wifi.mode = list("Mode", kWifiModeItems);
    settings.wifi.ssid = readText(wifi, kWifiGroup, "SSID", group, document);
    settings.wifi.password = Secret(readText(wifi, kWifiGroup, "Password", group, document));
    settings.wifi.securityProtocol = list("Security protocol", kSecurityProtocolItems);
    settings.wifi.encryption = list("Encrytion", kEncryptionItems);
    readIp(wifi, kWifiGroup, group, settings.wifi.ip, document);
  }
  groups.bluetooth = network.contains(kBluetoothGroup);
  if (groups.bluetooth) {
    const std::string group = fieldPath(path, kBluetoothGroup);
    const Json& bluetooth = requireObject(network, kBluetoothGroup, path);
    settings.bluetooth.deviceName =
        readText(bluetooth, kBluetoothGroup, "Device name", group, document);
    settings.bluetooth.pinCode =
        Secret(readText(bluetooth, kBluetoothGroup, "PIN-Code", group, document));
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
  json["printing"] = printingJson(document);
  json["network"] = networkJson(document);
  return json;
}

Q470Document q470DocumentFromJson(const Json& json, const Q470Document& base) {
  Q470Document document = base;
  document.held.clear();
  readPrinting(requireObject(json, "printing", ""), "printing", document);
  readNetwork(requireObject(json, "network", ""), "network", document);
  noteWhatHeldValuesReplace(document);
  return document;
}

std::string_view currentQ470Key(std::string_view key) {
  for (const SwitchField& field : kSwitches) {
    if (key == field.oldKey) return field.label;
  }
  return key;
}

}  // namespace z3mq
