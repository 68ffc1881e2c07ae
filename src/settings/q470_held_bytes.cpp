/*
 * Keeps the raw bytes a printer answered for fields whose document values cannot reproduce them,
 * so that a write sends those bytes back unchanged. Two tables locate each byte field
 * (kHeldFields) and each network text (kHeldTexts) in the read answer and in the write request.
 * collectHeldBytes stores each field's answer bytes (wire) together with what the document's
 * values would write (sent), and noteWhatHeldValuesReplace recomputes sent after a document is
 * read from JSON. Held bytes stand only while the values would still write exactly sent, so a
 * changed value wins. standingHeldBytes tests this, and applyHeldBytes patches the standing bytes
 * into the write requests.
 */
#include "settings/q470_held_bytes.h"

#include <algorithm>
#include <array>

#include "codec/text.h"
#include "framed/codec/network_encode.h"
#include "framed/codec/payload_bytes.h"
#include "framed/codec/print_settings_encode.h"
#include "settings/q470_document.h"

namespace z3mq {
namespace {

// Marks a field that is read from any answer with its code rather than from one interface.
constexpr int kAnyInterface = -1;

// Where a field's bytes lie in the read answer and in the write request that carries them back.
struct HeldField {
  std::string_view group;
  std::string_view label;
  FramedCode answer;
  int interface;            // ReadInterface/WriteInterface: 0 Ethernet, 1 Wi-Fi
  std::uint8_t itemNumber;  // ReadSettingItems: the item's number, its value two bytes on; else 0
  std::size_t offset;       // in the answer's payload
  // The byte count, the same in the answer and in the request.
  std::size_t width;
  FramedCode request;
  std::size_t position;  // in the request's payload
  std::size_t stride;    // between the request's bytes: Paper Saving writes (number, value) pairs
};

// WriteSettingItems numbers its triples 1 to 8 in its own order: its n-th value lies at 3n - 1.
constexpr std::size_t settingItem(std::size_t number) {
  // For example, item 1 lies at 2, item 2 at 5 and item 8 at 23.
  return 3 * number - 1;
}

constexpr auto kPrint = FramedCode::ReadPrintSettings;
constexpr auto kItems = FramedCode::ReadSettingItems;
constexpr auto kMark = FramedCode::ReadBlackMark;
constexpr auto kWriteItems = FramedCode::WriteSettingItems;
constexpr auto kWriteMark = FramedCode::WriteBlackMark;

// Each group and label pair appears once. Paper Saving reads five bytes from the start of its
// answer and writes them at request positions 1, 3, 5, 7 and 9 (stride 2). The two DHCP modes
// share offset 15 and are told apart only by the interface byte.
const std::array<HeldField, 31> kHeldFields{{
    {"Font system", "Codepage", kPrint, kAnyInterface, 0, 0, 1, FramedCode::WriteCodePage, 0, 1},
    {"Font system", "Multi-Language font", kPrint, kAnyInterface, 0, 15, 1,
     FramedCode::WriteFontLanguage, 0, 1},
    {"Font system", "International character set", kItems, kAnyInterface, 8, 27, 1,
     FramedCode::WriteCharacterSet, 0, 1},
    {"Font system", "Codepage type", kItems, kAnyInterface, 9, 30, 1, FramedCode::WriteCodePageType,
     0, 1},
    {"Serial Settings", "Baudrate", kPrint, kAnyInterface, 0, 1, 1, FramedCode::WriteBaudRate, 0,
     1},
    {"Serial Settings", "Parity bit", kPrint, kAnyInterface, 0, 2, 1, FramedCode::WriteParity, 0,
     1},
    {"Serial Settings", "Handshaking", kPrint, kAnyInterface, 0, 5, 1, FramedCode::WriteHandshaking,
     0, 1},
    {"Printing system", "Print density", kPrint, kAnyInterface, 0, 10, 1,
     FramedCode::WritePrintDensity, 0, 1},
    {"Printing system", "Printing speed", kPrint, kAnyInterface, 0, 11, 1,
     FramedCode::WritePrintSpeed, 0, 1},
    {"Printing system", "Paper width", kPrint, kAnyInterface, 0, 12, 1, FramedCode::WritePaperWidth,
     0, 1},
    {"Printing system", "Column", kPrint, kAnyInterface, 0, 13, 1, FramedCode::WriteColumns, 0, 1},
    {"Interface", "USB mode", kItems, kAnyInterface, 2, 3, 1, kWriteItems, settingItem(2), 1},
    {"Interface", "Handshaking Operation", kItems, kAnyInterface, 10, 33, 1, kWriteItems,
     settingItem(6), 1},
    {"Autocut & Sound", "Error sound", kItems, kAnyInterface, 3, 6, 1, kWriteItems, settingItem(3),
     1},
    {"Autocut & Sound", "Print finish sound", kItems, kAnyInterface, 7, 24, 1, kWriteItems,
     settingItem(5), 1},
    {"Autocut & Sound", "External buzzer pattern", kItems, kAnyInterface, 4, 9, 1, kWriteItems,
     settingItem(4), 1},
    {"Autocut & Sound", "Near Sensor Sound", kItems, kAnyInterface, 1, 0, 1, kWriteItems,
     settingItem(1), 1},
    {"Autocut & Sound", "Paper Saving Mode", FramedCode::ReadPaperSaving, kAnyInterface, 0, 0, 5,
     FramedCode::WritePaperSaving, 1, 2},
    {"Customized Settings", "Emphasized mode", kItems, kAnyInterface, 11, 36, 1, kWriteItems,
     settingItem(7), 1},
    {"Customized Settings", "Tab Ignored", kItems, kAnyInterface, 12, 39, 1, kWriteItems,
     settingItem(8), 1},
    {kBlackMarkGroup, kBlackMarkMode, kMark, kAnyInterface, 0, 0, 1, kWriteMark, 1, 1},
    {kBlackMarkGroup, "Black Mark Length", kMark, kAnyInterface, 0, 1, 4, kWriteMark, 3, 1},
    {kBlackMarkGroup, "Black Mark Width", kMark, kAnyInterface, 0, 5, 4, kWriteMark, 8, 1},
    {kBlackMarkGroup, "Print After Black Mark", kMark, kAnyInterface, 0, 9, 2, kWriteMark, 13, 1},
    {kBlackMarkGroup, "Cut After Black Mark", kMark, kAnyInterface, 0, 11, 2, kWriteMark, 16, 1},
    {kBlackMarkGroup, "BM Value", kMark, kAnyInterface, 0, 13, 1, kWriteMark, 19, 1},
    {"Ethernet Info", "DHCP mode", FramedCode::ReadInterface, 0, 0, 15, 1,
     FramedCode::WriteInterface, 15, 1},
    {"WIFI Info", "DHCP mode", FramedCode::ReadInterface, 1, 0, 15, 1, FramedCode::WriteInterface,
     15, 1},
    {"WIFI Info", "Mode", FramedCode::ReadWifiSettings, kAnyInterface, 0, 0, 1,
     FramedCode::WriteWifiSettings, 0, 1},
    {"WIFI Info", "Security protocol", FramedCode::ReadWifiSettings, kAnyInterface, 0, 1, 1,
     FramedCode::WriteWifiSettings, 1, 1},
    {"WIFI Info", "Encrytion", FramedCode::ReadWifiSettings, kAnyInterface, 0, 2, 1,
     FramedCode::WriteWifiSettings, 2, 1},
}};

// A text of a network record: counted by the record's two count bytes, which follow `header`
// bytes, the two texts after them; answers and writes share the layout.
struct HeldText {
  std::string_view group;
  std::string_view label;
  FramedCode answer;
  FramedCode request;
  std::size_t header;
  std::size_t which;  // 0 the first text, 1 the second
};

// In the Wi-Fi record the counts follow three header bytes, so the texts start at byte 5; in the
// Bluetooth record the counts are the first two bytes.
const std::array<HeldText, 4> kHeldTexts{{
    {"WIFI Info", "SSID", FramedCode::ReadWifiSettings, FramedCode::WriteWifiSettings, 3, 0},
    {"WIFI Info", "Password", FramedCode::ReadWifiSettings, FramedCode::WriteWifiSettings, 3, 1},
    {"Bluetooth Info", "Device name", FramedCode::ReadBluetoothSettings,
     FramedCode::WriteBluetoothSettings, 0, 0},
    {"Bluetooth Info", "PIN-Code", FramedCode::ReadBluetoothSettings,
     FramedCode::WriteBluetoothSettings, 0, 1},
}};

// The text's value in the network settings; a secret's too, since held bytes belong to the
// settings document, which is meant to hold it.
const std::string& valueOf(const HeldText& text, const NetworkSettings& network) {
  // The tables hold only Wi-Fi and Bluetooth settings requests, so any code other than
  // WriteWifiSettings is treated as Bluetooth.
  if (text.request == FramedCode::WriteWifiSettings) {
    return text.which == 0 ? network.wifi.ssid : network.wifi.password.reveal();
  }
  return text.which == 0 ? network.bluetooth.deviceName : network.bluetooth.pinCode.reveal();
}

void clearValueOf(const HeldText& text, NetworkSettings& network) {
  // Clears the value in the given settings; a secret is replaced by an empty Secret.
  if (text.request == FramedCode::WriteWifiSettings) {
    if (text.which == 0) {
      network.wifi.ssid.clear();
    } else {
      network.wifi.password = Secret();
    }
  } else if (text.which == 0) {
    network.bluetooth.deviceName.clear();
  } else {
    network.bluetooth.pinCode = Secret();
  }
}

const HeldText* textOf(std::string_view group, std::string_view label) {
  for (const HeldText& text : kHeldTexts) {
    if (text.group == group && text.label == label) return &text;
  }
  return nullptr;
}

// A record's text as its count says, cut at the end of the payload.
std::vector<std::uint8_t> textBytes(std::span<const std::uint8_t> record, std::size_t header,
                                    std::size_t which) {
  const PayloadReader reader(record);
  // For example, header 3 with counts 4 and 8 puts the first text at bytes 5 to 8 and the second
  // at bytes 9 to 16.
  const std::size_t first = reader.u8(header);
  const std::size_t offset = header + 2 + (which == 0 ? 0 : first);
  const auto bytes = reader.bytes(offset, which == 0 ? first : reader.u8(header + 1));
  return {bytes.begin(), bytes.end()};
}

// What a write sends for a text the document shows.
std::vector<std::uint8_t> encodedText(const std::string& utf8) {
  // A text that utf8ToAnsi cannot encode yields no bytes.
  return utf8ToAnsi(utf8).value_or(std::vector<std::uint8_t>{});
}

// The record with its texts replaced by those held in their place, where they stand.
void applyHeldTexts(const Q470Document& document, FramedRequest& request) {
  // Both texts are taken from the request, because replacing one moves where the other starts and
  // both counts must be rewritten.
  std::array<std::vector<std::uint8_t>, 2> texts;
  bool replaced = false;
  std::size_t header = 0;
  for (const HeldText& text : kHeldTexts) {
    if (text.request != request.code) continue;
    header = text.header;
    texts[text.which] = textBytes(request.payload, text.header, text.which);
    const auto held = document.held.find(heldKey(text.group, text.label));
    // A held text replaces the request's text only when it differs from what the value would send
    // and the request still sends exactly that, meaning the value is unchanged since the bytes
    // were held.
    if (held != document.held.end() && held->second.wire != held->second.sent &&
        texts[text.which] == held->second.sent) {
      texts[text.which] = held->second.wire;
      replaced = true;
    }
  }
  if (!replaced) return;
  // The payload is rebuilt as the header, the two counts and the two texts. The counts fit a byte
  // because held texts come from a one-byte count or are capped at 0xFF bytes when read from a
  // document.
  std::vector<std::uint8_t> payload(request.payload.begin(),
                                    request.payload.begin() + static_cast<std::ptrdiff_t>(header));
  payload.push_back(static_cast<std::uint8_t>(texts[0].size()));
  payload.push_back(static_cast<std::uint8_t>(texts[1].size()));
  for (const auto& text : texts) payload.insert(payload.end(), text.begin(), text.end());
  request.payload = std::move(payload);
}

template <typename Visit>
void forEachField(Visit visit) {
  for (const HeldField& field : kHeldFields) visit(field);
}

// Group and label pairs are unique, so the last match is the only one.
const HeldField* fieldOf(std::string_view group, std::string_view label) {
  const HeldField* found = nullptr;
  forEachField([&](const HeldField& field) {
    if (field.group == group && field.label == label) found = &field;
  });
  return found;
}

// The byte after an item's number in a settings-items answer, marking the item as present.
constexpr std::uint8_t kItemPresent = 0x01;

bool answerHolds(const PayloadReader& answer, const HeldField& field) {
  // A setting item is taken only where the answer has the expected item number followed by
  // kItemPresent; its value lies two bytes further on.
  if (field.itemNumber != 0) {
    return answer.u8(field.offset) == field.itemNumber &&
           answer.u8(field.offset + 1) == kItemPresent;
  }
  if (field.interface == kAnyInterface) return true;
  // Interface answers start with the interface: zero means Ethernet and any other byte Wi-Fi,
  // which is then matched against the field's 0 or 1.
  return (answer.u8(0) == 0 ? 0 : 1) == field.interface;
}

std::vector<std::uint8_t> answerBytes(const PayloadReader& answer, const HeldField& field) {
  const std::size_t at = field.itemNumber != 0 ? field.offset + 2 : field.offset;
  std::vector<std::uint8_t> bytes;
  // Reads width consecutive bytes, whereas in the request a stride may spread them apart.
  for (std::size_t i = 0; i < field.width; ++i) bytes.push_back(answer.u8(at + i));
  return bytes;
}

bool carries(const FramedRequest& request, const HeldField& field) {
  // Interface requests are told apart by their first payload byte, which must equal the field's 0
  // or 1.
  return request.code == field.request &&
         (field.interface == kAnyInterface ||
          (!request.payload.empty() && request.payload[0] == field.interface));
}

// Every request that carries a held field, as the document's values alone would make it; Black
// Mark in its full layout, so that its distances count whatever the mode.
std::vector<FramedRequest> requestsOfValues(const Q470Document& document) {
  // Built from the values alone so the result can be compared with sent. Bluetooth is absent
  // because its texts compare encoded values directly.
  std::vector<FramedRequest> requests = printSettingsWriteRequests(document.printing).requests;
  for (FramedRequest& request : requests) {
    // Swapped for the full layout so the distances have positions whatever the mode.
    if (request.code == FramedCode::WriteBlackMark) request = blackMarkLayout(document.printing);
  }
  requests.push_back(ethernetInterfaceWrite(document.network));
  requests.push_back(wifiInterfaceWrite(document.network));
  requests.push_back(wifiSettingsWrite(document.network));
  return requests;
}

// The field's bytes in the requests; empty when no request carries them (a code page without a
// row is left out).
std::vector<std::uint8_t> sentBytes(const std::vector<FramedRequest>& requests,
                                    const HeldField& field) {
  // Only the first request that carries the field is used.
  const auto request = std::find_if(requests.begin(), requests.end(),
                                    [&](const FramedRequest& r) { return carries(r, field); });
  std::vector<std::uint8_t> bytes;
  if (request == requests.end()) return bytes;
  for (std::size_t i = 0; i < field.width; ++i) {
    const std::size_t at = field.position + i * field.stride;
    // A field reaching past the payload yields no bytes rather than a partial value.
    if (at >= request->payload.size()) return {};
    bytes.push_back(request->payload[at]);
  }
  return bytes;
}

}  // namespace

std::string heldKey(std::string_view group, std::string_view label) {
  // For example, "WIFI Info" and "SSID" give "WIFI Info.SSID".
  return std::string(group) + "." + std::string(label);
}

bool holdsText(std::string_view group, std::string_view label) {
  return textOf(group, label) != nullptr;
}

std::size_t heldWidth(std::string_view group, std::string_view label) {
  const HeldField* field = fieldOf(group, label);
  // Zero for any pair without a byte field, including the texts.
  return field == nullptr ? 0 : field->width;
}

void collectHeldBytes(const FrameView& answer, Q470Document& document) {
  const PayloadReader payload(answer.payload);
  std::vector<FramedRequest> requests;
  forEachField([&](const HeldField& field) {
    if (field.answer != answer.code || !answerHolds(payload, field)) return;
    // The requests are built at most once per answer, and only when one of this answer's fields is
    // found.
    if (requests.empty()) requests = requestsOfValues(document);
    document.held[heldKey(field.group, field.label)] = {answerBytes(payload, field),
                                                        sentBytes(requests, field)};
  });
  for (const HeldText& text : kHeldTexts) {
    if (text.answer != answer.code) continue;
    // A text keeps the answer's bytes beside the code-page encoding of the value just applied.
    document.held[heldKey(text.group, text.label)] = {
        textBytes(answer.payload, text.header, text.which),
        encodedText(valueOf(text, document.network))};
  }
}

// Needed after a document is read, because readHeld stores wire with an empty sent, which the
// values would never match.
void noteWhatHeldValuesReplace(Q470Document& document) {
  const std::vector<FramedRequest> requests = requestsOfValues(document);
  forEachField([&](const HeldField& field) {
    const auto held = document.held.find(heldKey(field.group, field.label));
    // Only entries that are already held get a new sent; no entries are added.
    if (held != document.held.end()) held->second.sent = sentBytes(requests, field);
  });
  for (const HeldText& text : kHeldTexts) {
    const auto held = document.held.find(heldKey(text.group, text.label));
    if (held != document.held.end())
      held->second.sent = encodedText(valueOf(text, document.network));
  }
}

std::optional<std::span<const std::uint8_t>> standingHeldBytes(const Q470Document& document,
                                                               std::string_view group,
                                                               std::string_view label,
                                                               bool valueShown) {
  const auto held = document.held.find(heldKey(group, label));
  if (held == document.held.end()) return std::nullopt;
  // When the value can be shown and already writes the held bytes, nothing needs to stand in its
  // place.
  if (valueShown && held->second.wire == held->second.sent) return std::nullopt;
  if (const HeldText* text = textOf(group, label)) {
    // A text stands only while its value still encodes to sent; editing the value drops the held
    // bytes.
    if (encodedText(valueOf(*text, document.network)) != held->second.sent) return std::nullopt;
    return std::span<const std::uint8_t>(held->second.wire);
  }
  const HeldField* field = fieldOf(group, label);
  if (field == nullptr) return std::nullopt;
  // A byte field likewise stands only while the values would still write exactly sent.
  if (sentBytes(requestsOfValues(document), *field) != held->second.sent) return std::nullopt;
  return std::span<const std::uint8_t>(held->second.wire);
}

void applyHeldBytes(const Q470Document& document, std::vector<FramedRequest>& requests) {
  // With nothing held, the requests stay as they are and no value requests are built.
  if (document.held.empty()) return;
  const std::vector<FramedRequest> ofValues = requestsOfValues(document);
  forEachField([&](const HeldField& field) {
    const auto held = document.held.find(heldKey(field.group, field.label));
    if (held == document.held.end() || held->second.wire == held->second.sent ||
        sentBytes(ofValues, field) != held->second.sent) {
      return;
    }
    auto request = std::find_if(requests.begin(), requests.end(),
                                [&](const FramedRequest& r) { return carries(r, field); });
    // A code page without a row is left out of the requests; its number goes first, as a row's
    // would.
    if (request == requests.end() && field.request == FramedCode::WriteCodePage) {
      // Inserted first with two zero bytes, the first of which the held code page then overwrites.
      request = requests.insert(requests.begin(), {FramedCode::WriteCodePage, {0x00, 0x00}});
    }
    if (request == requests.end()) return;
    const std::vector<std::uint8_t>& wire = held->second.wire;
    for (std::size_t i = 0; i < wire.size(); ++i) {
      const std::size_t at = field.position + i * field.stride;
      // Bytes beyond the payload's end are dropped rather than growing the request.
      if (at < request->payload.size()) request->payload[at] = wire[i];
    }
  });
  // Texts are applied after the byte fields, to every request, through applyHeldTexts.
  for (FramedRequest& request : requests) applyHeldTexts(document, request);
}

NetworkSettings networkWithoutHeldTexts(const Q470Document& document) {
  NetworkSettings network = document.network;
  for (const HeldText& text : kHeldTexts) {
    // Passing false skips the check that wire equals sent, so each text is cleared whenever its
    // held bytes stand.
    if (standingHeldBytes(document, text.group, text.label, false)) {
      clearValueOf(text, network);
    }
  }
  return network;
}

}  // namespace z3mq
