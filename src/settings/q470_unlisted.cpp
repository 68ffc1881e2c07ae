/*
 * Keeps the bytes a Q470 printing list reads from the printer that none of its items stands for,
 * so that a later write can send them back. The kFields table ties each list to where its byte
 * lies in a read answer and where it goes in a write request. collectUnlistedValues fills the map
 * from each answer, and applyUnlistedValues patches the requests built from the page's values. An
 * entry holds only while the list still shows the index decoded with it. Once another item is
 * picked, unlistedValue yields nullopt and the request keeps that item's byte.
 */
#include "settings/q470_unlisted.h"

#include <algorithm>
#include <array>

#include "framed/codec/payload_bytes.h"
#include "framed/codec/print_setting_lists.h"
#include "framed/codec/wire_codes.h"

namespace z3mq {
namespace {

// Where a list's value is read and written, and which values an item stands for.
struct UnlistedField {
  std::string_view label;
  int PrintSettings::*index;
  FramedCode answer;
  std::size_t offset;       // in the answer's payload
  // Nonzero marks a ReadSettingItems triple: the value is read two bytes past offset, and only
  // when the byte at offset is this number and the next is 01. For example, Error sound (offset 6,
  // item 3) needs bytes 6 and 7 to be 03 01, and reads byte 8.
  std::uint8_t itemNumber;  // ReadSettingItems: the item's number before `offset`; else 0
  std::uint8_t mask;        // the bits of the answer byte that the list reads
  // True when the masked byte names an item; a false answer makes the byte an unlisted value.
  bool (*listed)(std::uint8_t value);
  FramedCode request;
  std::size_t position;  // in the write request's payload
};

bool below(std::uint8_t value, std::size_t size) {
  return value < size;
}
// For lists coded as ASCII digits: Print density takes '0' to '7', Printing speed '0' to '3'.
bool digitUpTo(std::uint8_t value, char last) {
  return value >= '0' && value <= last;
}

// The ReadSettingItems answer holds (number, 01, value) triples; WriteSettingItems numbers its
// triples 1 to 8 in its own order, so its n-th value lies at 3n - 1.
constexpr std::size_t settingItem(std::size_t number) {
  // Item 4, for example, lies at 11: its triple fills bytes 9 to 11.
  return 3 * number - 1;
}

// Print finish sound is read as item 7 of the answer but written as item 5 of WriteSettingItems.
// Black Mark Mode writes byte 1 of its request, and the other fields with position 0 write the
// first byte.
const std::array<UnlistedField, 15> kFields{{
    {"Codepage", &PrintSettings::codePage, FramedCode::ReadPrintSettings, 0, 0, 0xFF,
     [](std::uint8_t v) { return codePageIndexOf(v) >= 0; }, FramedCode::WriteCodePage, 0},
    {"Baudrate", &PrintSettings::baudRate, FramedCode::ReadPrintSettings, 1, 0, 0x0F,
     [](std::uint8_t v) { return below(v, kBaudRateItems.size()); }, FramedCode::WriteBaudRate, 0},
    {"Parity bit", &PrintSettings::parity, FramedCode::ReadPrintSettings, 2, 0, 0x03,
     [](std::uint8_t v) { return below(v, kParityItems.size()); }, FramedCode::WriteParity, 0},
    {"Handshaking", &PrintSettings::handshaking, FramedCode::ReadPrintSettings, 5, 0, 0x03,
     [](std::uint8_t v) { return below(v, kHandshakingItems.size()); },
     FramedCode::WriteHandshaking, 0},
    {"Print density", &PrintSettings::printDensity, FramedCode::ReadPrintSettings, 10, 0, 0xFF,
     [](std::uint8_t v) { return digitUpTo(v, '7'); }, FramedCode::WritePrintDensity, 0},
    {"Printing speed", &PrintSettings::printingSpeed, FramedCode::ReadPrintSettings, 11, 0, 0xFF,
     [](std::uint8_t v) { return digitUpTo(v, '3'); }, FramedCode::WritePrintSpeed, 0},
    {"Paper width", &PrintSettings::paperWidth, FramedCode::ReadPrintSettings, 12, 0, 0xFF,
     [](std::uint8_t v) { return indexOfCode(kPaperWidthCodes, v) >= 0; },
     FramedCode::WritePaperWidth, 0},
    {"Column", &PrintSettings::column, FramedCode::ReadPrintSettings, 13, 0, 0xFF,
     [](std::uint8_t v) { return v <= 1; }, FramedCode::WriteColumns, 0},
    {"Multi-Language font", &PrintSettings::multiLanguageFont, FramedCode::ReadPrintSettings, 15, 0,
     0xFF, [](std::uint8_t v) { return indexOfCode(kMultiLanguageFontCodes, v) >= 0; },
     FramedCode::WriteFontLanguage, 0},
    {"Near Sensor Sound", &PrintSettings::nearSensorSound, FramedCode::ReadSettingItems, 0, 1, 0xFF,
     [](std::uint8_t v) { return v <= 1; }, FramedCode::WriteSettingItems, settingItem(1)},
    {"Error sound", &PrintSettings::errorSound, FramedCode::ReadSettingItems, 6, 3, 0x03,
     [](std::uint8_t v) { return below(v, kSoundItems.size()); }, FramedCode::WriteSettingItems,
     settingItem(3)},
    {"External buzzer pattern", &PrintSettings::externalBuzzerPattern, FramedCode::ReadSettingItems,
     9, 4, 0xFF, [](std::uint8_t v) { return v >= 1 && v <= 3; }, FramedCode::WriteSettingItems,
     settingItem(4)},
    {"Print finish sound", &PrintSettings::printFinishSound, FramedCode::ReadSettingItems, 24, 7,
     0x03, [](std::uint8_t v) { return below(v, kSoundItems.size()); },
     FramedCode::WriteSettingItems, settingItem(5)},
    {"International character set", &PrintSettings::internationalCharacterSet,
     FramedCode::ReadSettingItems, 27, 8, 0xFF,
     [](std::uint8_t v) { return below(v, kInternationalCharacterSetItems.size()); },
     FramedCode::WriteCharacterSet, 0},
    {"Black Mark Mode", &PrintSettings::blackMarkMode, FramedCode::ReadBlackMark, 0, 0, 0xFF,
     [](std::uint8_t v) { return v <= 1; }, FramedCode::WriteBlackMark, 1},
}};

// The middle byte of a triple; any other byte there means the item is absent from the answer, and
// the field is skipped.
constexpr std::uint8_t kItemPresent = 0x01;

}  // namespace

void collectUnlistedValues(const FrameView& answer, const PrintSettings& decoded,
                           UnlistedValues& values) {
  const PayloadReader payload(answer.payload);
  for (const UnlistedField& field : kFields) {
    if (field.answer != answer.code) continue;
    if (field.itemNumber != 0 && (payload.u8(field.offset) != field.itemNumber ||
                                  payload.u8(field.offset + 1) != kItemPresent)) {
      continue;
    }
    const std::size_t at = field.itemNumber != 0 ? field.offset + 2 : field.offset;
    // Only the masked bits count: Baudrate keeps the low four bits, so a byte 0x23 reads as 3.
    const auto value = static_cast<std::uint8_t>(payload.u8(at) & field.mask);
    if (field.listed(value)) {
      // A listed value drops any entry an earlier answer left, so the write uses the page's item
      // again.
      values.erase(std::string(field.label));
    } else {
      // The index decoded from the same answer is stored as shown. For example, a Column byte 2
      // fails v <= 1 and is kept as {2, decoded.column}.
      values[std::string(field.label)] = {value, decoded.*field.index};
    }
  }
}

std::optional<std::uint8_t> unlistedValue(const UnlistedValues& values, std::string_view label,
                                          int index) {
  const auto found = values.find(label);
  // A changed index, or a label never collected, leaves the page's own item to be written.
  if (found == values.end() || found->second.shown != index) return std::nullopt;
  return found->second.wire;
}

void applyUnlistedValues(const UnlistedValues& values, const PrintSettings& settings,
                         std::vector<FramedRequest>& requests) {
  for (const UnlistedField& field : kFields) {
    const auto value = unlistedValue(values, field.label, settings.*field.index);
    if (!value) continue;
    auto request = std::find_if(requests.begin(), requests.end(),
                                [&](const FramedRequest& r) { return r.code == field.request; });
    // A code page without a row is left out of the requests; its number goes first, as a row's
    // would.
    if (request == requests.end() && field.request == FramedCode::WriteCodePage) {
      request = requests.insert(requests.begin(), {FramedCode::WriteCodePage, {0x00, 0x00}});
    }
    // A request that is absent or too short for the field's position is left as it is; its payload
    // is never grown.
    if (request != requests.end() && field.position < request->payload.size()) {
      request->payload[field.position] = *value;
    }
  }
}

}  // namespace z3mq
