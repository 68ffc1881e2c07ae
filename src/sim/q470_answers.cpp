/*
 * Builds the payloads that a simulated Q470 printer sends back when settings are read, from its
 * held print and network settings. Selections are held as list indexes, and each is mapped to the
 * field value carried on the wire. An index that is not in its list becomes a value past the
 * list's end or a default, so the host shows no selection or a fallback one. The network answers
 * reuse the encoders of the matching writes, so a read returns the bytes a write of the same
 * settings carries.
 */
#include "sim/q470_answers.h"

#include <array>

#include "codec/text.h"
#include "framed/codec/black_mark.h"
#include "framed/codec/network_encode.h"
#include "framed/codec/payload_bytes.h"
#include "framed/codec/print_setting_lists.h"
#include "framed/codec/wire_codes.h"
#include "sim/printer_text.h"

namespace z3mq {

namespace {

// A code page number that no row of the list has: the host then shows no selection.
constexpr std::uint8_t kNoCodePageNumber = 8;

// The index when its list has it, else `beyond`, a field value past the list's end.
template <std::size_t N>
std::uint8_t indexOr(const std::array<std::string_view, N>& items, int index, std::uint8_t beyond) {
  // This depends on selectionIn returning a negative value for an index that is not in the list,
  // whether negative or too large.
  return selectionIn(items, index) < 0 ? beyond : static_cast<std::uint8_t>(index);
}

std::uint8_t flag(bool on) {
  return on ? 0x01 : 0x00;
}

// Numbered items of the ReadSettingItems answer: (number, 01, value) at fixed offsets.
struct SettingItemValue {
  std::size_t offset;
  std::uint8_t number;
  std::uint8_t value;
};

// Patterns travel as 1 to 3; 0 shows the first pattern, as no pattern cannot be shown.
std::uint8_t buzzerPatternValue(int index) {
  // Index 0 travels as 1, index 2 as 3, and any index outside the list as 0.
  return selectionIn(kExternalBuzzerPatternItems, index) < 0 ? 0x00
                                                             : static_cast<std::uint8_t>(index + 1);
}

}  // namespace

// The answer is a 16-bit little-endian length followed by the text; a text that does not fit the
// code page has length 0.
std::vector<std::uint8_t> informationTextPayload(std::string_view utf8Text) {
  const std::vector<std::uint8_t> text = printerBytes(utf8Text);
  std::vector<std::uint8_t> payload;
  appendLe16(payload, static_cast<std::uint16_t>(text.size()));
  payload.insert(payload.end(), text.begin(), text.end());
  return payload;
}

std::vector<std::uint8_t> printSettingsAnswer(const PrintSettings& s) {
  // Bytes 3, 4, 6, 7, 8 and 14 are always zero.
  std::vector<std::uint8_t> payload(16, 0x00);
  payload[0] = codePageNumberAt(s.codePage).value_or(kNoCodePageNumber);
  payload[1] = indexOr(kBaudRateItems, s.baudRate, 0x0F);
  payload[2] = indexOr(kParityItems, s.parity, 0x03);
  payload[5] = indexOr(kHandshakingItems, s.handshaking, 0x03);
  // The flag is inverted: autoCutMode 0 is sent as 01.
  payload[9] = flag(s.autoCutMode == 0);
  // Density and speed travel as ASCII digits: index 2 becomes '2'. Out-of-list values become '9'
  // for density and '0' for speed.
  payload[10] = static_cast<std::uint8_t>('0' + indexOr(kPrintDensityItems, s.printDensity, 9));
  payload[11] = static_cast<std::uint8_t>('0' + indexOr(kPrintingSpeedItems, s.printingSpeed, 0));
  payload[12] = codeOfIndex(kPaperWidthCodes, s.paperWidth);
  payload[13] = flag(s.column == 1);
  payload[15] = codeOfIndex(kMultiLanguageFontCodes, s.multiLanguageFont);
  return payload;
}

std::vector<std::uint8_t> paperSavingAnswer(const PrintSettings& s) {
  // Modes 1 to 3 set both flags and the three level bytes to the mode; any other value sends all
  // five bytes as zero.
  const bool on = s.paperSavingMode >= 1 && s.paperSavingMode <= 3;
  const auto level = static_cast<std::uint8_t>(on ? s.paperSavingMode : 0);
  return {flag(on), flag(on), level, level, level};
}

std::vector<std::uint8_t> settingItemsAnswer(const PrintSettings& s) {
  const std::array items{
      SettingItemValue{0, 1, flag(s.nearSensorSound != 0)},
      SettingItemValue{3, 2, flag(s.usbMode != 1)},
      SettingItemValue{6, 3, indexOr(kSoundItems, s.errorSound, 0x03)},
      SettingItemValue{9, 4, buzzerPatternValue(s.externalBuzzerPattern)},
      SettingItemValue{24, 7, indexOr(kSoundItems, s.printFinishSound, 0x03)},
      SettingItemValue{27, 8,
                       indexOr(kInternationalCharacterSetItems, s.internationalCharacterSet, 0)},
      SettingItemValue{30, 9, flag(s.codePageType == 0)},
      SettingItemValue{33, 10, flag(s.handshakingOperation == 1)},
      SettingItemValue{36, 11, flag(s.customSwitches[kSwitch1087])},
      SettingItemValue{39, 12, flag(s.customSwitches[kSwitch1086])},
  };
  // Ten 3-byte slots are filled; offsets 12 to 23, which would hold items 5 and 6, stay zero.
  std::vector<std::uint8_t> payload(42, 0x00);
  for (const SettingItemValue& item : items) {
    payload[item.offset] = item.number;
    payload[item.offset + 1] = 0x01;
    payload[item.offset + 2] = item.value;
  }
  return payload;
}

std::vector<std::uint8_t> blackMarkAnswer(const PrintSettings& s) {
  const BlackMarkValues values = blackMarkValuesOf(s);
  std::vector<std::uint8_t> payload{flag(s.blackMarkMode != 0)};
  // Lengths are converted from millimetres to dots; the two distances after the mark are cut to 16
  // bits.
  appendLe32(payload, mmToDots(values.lengthMm));
  appendLe32(payload, mmToDots(values.widthMm));
  appendLe16(payload, static_cast<std::uint16_t>(mmToDots(values.printAfterMm)));
  appendLe16(payload, static_cast<std::uint16_t>(mmToDots(values.cutAfterMm)));
  payload.push_back(static_cast<std::uint8_t>(values.level));
  return payload;
}

std::vector<std::uint8_t> interfaceAnswer(NetworkInterface which, const NetworkSettings& network,
                                          const HardwareAddress& mac) {
  std::vector<std::uint8_t> payload = which == NetworkInterface::Ethernet
                                          ? ethernetInterfaceWrite(network).payload
                                          : wifiInterfaceWrite(network).payload;
  // The interface answer is the write payload followed by the hardware address.
  payload.insert(payload.end(), mac.begin(), mac.end());
  return payload;
}

std::vector<std::uint8_t> wifiSettingsAnswer(const NetworkSettings& network) {
  return wifiSettingsWrite(network).payload;
}

std::vector<std::uint8_t> bluetoothSettingsAnswer(const NetworkSettings& network) {
  return bluetoothSettingsWrite(network).payload;
}

}  // namespace z3mq
