/*
 * Encodes the printing settings page as framed write requests. printSettingsWriteRequests reads
 * one PrintSettings and builds each request with small helpers that turn list indices and switches
 * into wire bytes. Paper saving, Black Mark and the setting items use numbered item layouts; each
 * of the other requests carries one or two bytes.
 */
#include "framed/codec/print_settings_encode.h"

#include "framed/codec/black_mark.h"
#include "framed/codec/payload_bytes.h"
#include "framed/codec/print_setting_lists.h"
#include "framed/codec/wire_codes.h"

namespace z3mq {
namespace {

// A list index travels as its low byte.
std::uint8_t lowByte(int value) {
  return static_cast<std::uint8_t>(value);
}

std::uint8_t flag(bool on) {
  return on ? 0x01 : 0x00;
}

// Print density and speed travel as the ASCII digit of their index.
std::uint8_t asciiDigit(int index) {
  // Index 3 gives the character '3', which is byte 0x33.
  return static_cast<std::uint8_t>('0' + lowByte(index));
}

FramedRequest oneByte(FramedCode code, int value) {
  return {code, {lowByte(value)}};
}

FramedRequest paperSavingRequest(int mode) {
  // Only modes 1 to 3 switch saving on. Items 1 and 2 carry the switch and items 3 to 5 carry the
  // mode, so mode 2 gives {1,1,2,1,3,2,4,2,5,2} and mode 0 gives zero for every value.
  const bool on = mode >= 1 && mode <= 3;
  const std::uint8_t enabled = flag(on);
  const std::uint8_t level = on ? lowByte(mode) : 0x00;
  return {FramedCode::WritePaperSaving, {1, enabled, 2, enabled, 3, level, 4, level, 5, level}};
}

FramedRequest blackMarkRequest(const PrintSettings& settings) {
  // Mode 0 sends only item 1 with mode 0 and leaves the distances out.
  if (settings.blackMarkMode == 0) return {FramedCode::WriteBlackMark, {0x01, 0x00}};
  return blackMarkLayout(settings);
}

}  // namespace

FramedRequest blackMarkLayout(const PrintSettings& settings) {
  const BlackMarkValues values = blackMarkValuesOf(settings);
  // An item number byte comes before each value. The mode takes 1 byte, the length and width each
  // take 4 little-endian bytes of dots, print-after and cut-after take 2 each, and the level takes
  // 1, for 20 bytes in all. A distance above 65535 dots keeps only its low 16 bits.
  std::vector<std::uint8_t> payload{0x01, lowByte(settings.blackMarkMode), 0x02};
  appendLe32(payload, mmToDots(values.lengthMm));
  payload.push_back(0x03);
  appendLe32(payload, mmToDots(values.widthMm));
  payload.push_back(0x04);
  appendLe16(payload, static_cast<std::uint16_t>(mmToDots(values.printAfterMm)));
  payload.push_back(0x05);
  appendLe16(payload, static_cast<std::uint16_t>(mmToDots(values.cutAfterMm)));
  payload.push_back(0x06);
  payload.push_back(lowByte(values.level));
  return {FramedCode::WriteBlackMark, std::move(payload)};
}

namespace {

// Numbered (number, 0x01, value); the numbering differs from the read answer's.
FramedRequest settingItemsRequest(const PrintSettings& settings) {
  // The array order fixes the item numbers 1 to 8. The buzzer pattern goes one above its index,
  // and the USB flag is 1 for index 0.
  const std::uint8_t values[] = {
      lowByte(settings.nearSensorSound),
      flag(settings.usbMode == 0),
      lowByte(settings.errorSound),
      static_cast<std::uint8_t>(lowByte(settings.externalBuzzerPattern) + 1),
      lowByte(settings.printFinishSound),
      lowByte(settings.handshakingOperation),
      flag(settings.customSwitches[kSwitch1087]),
      flag(settings.customSwitches[kSwitch1086]),
  };
  std::vector<std::uint8_t> payload;
  std::uint8_t number = 1;
  // The eight values give 24 bytes: 1,1,nearSensorSound, then 2,1,usbFlag, and so on.
  for (const std::uint8_t value : values) payload.insert(payload.end(), {number++, 0x01, value});
  return {FramedCode::WriteSettingItems, std::move(payload)};
}

}  // namespace

PrintSettingsWrite printSettingsWriteRequests(const PrintSettings& settings) {
  PrintSettingsWrite write;
  auto& out = write.requests;
  if (const auto number = codePageNumberAt(settings.codePage)) {
    // The code page number is followed by a second byte, 0x00.
    out.push_back({FramedCode::WriteCodePage, {*number, 0x00}});
  } else {
    write.codePageLeftOut = true;
  }
  out.push_back(oneByte(FramedCode::WriteBaudRate, settings.baudRate));
  out.push_back(oneByte(FramedCode::WriteParity, settings.parity));
  out.push_back(oneByte(FramedCode::WriteHandshaking, settings.handshaking));
  out.push_back({FramedCode::WritePrintDensity, {asciiDigit(settings.printDensity)}});
  out.push_back({FramedCode::WritePrintSpeed, {asciiDigit(settings.printingSpeed)}});
  out.push_back(
      {FramedCode::WritePaperWidth, {codeOfIndex(kPaperWidthCodes, settings.paperWidth)}});
  out.push_back({FramedCode::WriteColumns, {flag(settings.column == 1)}});
  out.push_back(oneByte(FramedCode::WriteCharacterSet, settings.internationalCharacterSet));
  // Code page type index 0 gives 1 and any other index gives 0. By contrast, the columns flag is 1
  // only for index 1.
  out.push_back({FramedCode::WriteCodePageType, {flag(settings.codePageType == 0)}});
  out.push_back({FramedCode::WriteFontLanguage,
                 {codeOfIndex(kMultiLanguageFontCodes, settings.multiLanguageFont)}});
  out.push_back(paperSavingRequest(settings.paperSavingMode));
  out.push_back(blackMarkRequest(settings));
  out.push_back(settingItemsRequest(settings));
  return write;
}

}  // namespace z3mq
