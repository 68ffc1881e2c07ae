/*
 * Applies a host's write requests to the simulated Q470's settings. applyPrintSettingsWrite looks
 * the frame code up in a table of rules; each rule reads fixed payload offsets through a
 * PayloadReader and stores the result in PrintSettings. applyNetworkWrite handles the three
 * network write codes by reusing the answer decoders. Most values are checked against an item list
 * or code table first, so an unknown value leaves its field as it was. A few two-way fields treat
 * any byte other than 0x01 as the second choice. Both functions return false for a code they do
 * not handle and then change nothing.
 */
#include "sim/q470_writes.h"

#include <algorithm>
#include <array>
#include <string>

#include "framed/codec/black_mark.h"
#include "framed/codec/network_decode.h"
#include "framed/codec/payload_bytes.h"
#include "framed/codec/print_setting_lists.h"

namespace z3mq {

namespace {

// Takes a value only when its list has an item for it.
template <std::size_t N>
void takeListed(const std::array<std::string_view, N>& items, int value, int& field) {
  // Only the sign of selectionIn's result is used: the field receives value itself, not the
  // result.
  if (selectionIn(items, value) >= 0) field = value;
}

// Takes the index of a code only when some item has that code.
template <std::size_t N>
void takeCoded(const std::array<std::uint8_t, N>& codes, std::uint8_t code, int& field) {
  // The field gets the position of the first matching code, so a duplicate code resolves to its
  // first entry; for codes {0x10, 0x20}, code 0x20 stores 1.
  const auto* found = std::find(codes.begin(), codes.end(), code);
  if (found != codes.end()) field = static_cast<int>(found - codes.begin());
}

void takeCodePage(const PayloadReader& in, PrintSettings& s) {
  // A negative index means the byte names no code page, and the current code page stays.
  const int index = codePageIndexOf(in.u8(0));
  if (index >= 0) s.codePage = index;
}

void takePaperSaving(const PayloadReader& in, PrintSettings& s) {
  const std::uint8_t level = in.u8(5);
  // Both flag bytes must be 0x01 and the level must be 1 to 3 for the mode to be on. For example,
  // flags 01/01 with level 2 store 2, while level 4 or any other flag byte stores 0.
  const bool on = in.u8(1) == 0x01 && in.u8(3) == 0x01 && level >= 1 && level <= 3;
  s.paperSavingMode = on ? level : 0;
}

std::string mmText(std::int16_t dots) {
  // The text is std::to_string of dotsToMm's result, so its form follows the type dotsToMm
  // returns.
  return std::to_string(dotsToMm(dots));
}

void takeBlackMark(const PayloadReader& in, PrintSettings& s) {
  const std::uint8_t mode = in.u8(1);
  // A mode with no item leaves every Black Mark field unchanged, including whether the fields are
  // enabled.
  if (selectionIn(kBlackMarkModeItems, mode) < 0) return;
  s.blackMarkMode = mode;
  // Enabling follows the mode alone and happens before the layout check, so a short "01 00"
  // payload still disables the fields.
  s.enableBlackMarkFields(mode != 0);
  // "01 00" switches Black Mark off and carries no distances; the full layout carries them
  // whatever the mode.
  if (in.u8(2) != 0x02) return;
  // The two distances are signed 32-bit little-endian dot counts at offsets 3 and 8; the two after
  // them are signed 16-bit values at offsets 13 and 16.
  s.blackMarkLengthMm = dotsToMm(static_cast<std::int32_t>(in.le32(3)));
  s.blackMarkWidthMm = dotsToMm(static_cast<std::int32_t>(in.le32(8)));
  s.printAfterBlackMark = mmText(static_cast<std::int16_t>(in.le16(13)));
  s.cutAfterBlackMark = mmText(static_cast<std::int16_t>(in.le16(16)));
  // The single byte at offset 19 is stored as decimal text, so 0x0A becomes "10".
  s.bmValue = std::to_string(in.u8(19));
}

// WriteSettingItems numbers its eight items 1 to 8: (number, 01, value) at offsets 0, 3, ... 21.
void takeSettingItem(std::uint8_t number, std::uint8_t value, PrintSettings& s) {
  switch (number) {
    case 1:
      takeListed(kNearSensorSoundItems, value, s.nearSensorSound);
      break;
    case 2:
      // 0x01 selects the first USB mode, and every other byte selects the second.
      s.usbMode = value == 0x01 ? 0 : 1;
      break;
    case 3:
      takeListed(kSoundItems, value, s.errorSound);
      break;
    case 4:
      // The pattern number starts at 1 on the wire and becomes a list position here, so byte 3
      // stores 2.
      takeListed(kExternalBuzzerPatternItems, value - 1, s.externalBuzzerPattern);
      break;
    case 5:
      takeListed(kSoundItems, value, s.printFinishSound);
      break;
    case 6:
      takeListed(kHandshakingOperationItems, value, s.handshakingOperation);
      break;
    case 7:
      // Any byte other than 0x01 turns the switch off.
      s.customSwitches[kSwitch1087] = value == 0x01;
      break;
    case 8:
      s.customSwitches[kSwitch1086] = value == 0x01;
      break;
    // Item numbers outside 1 to 8 are skipped without changing anything.
    default:
      break;
  }
}

void takeSettingItems(const PayloadReader& in, PrintSettings& s) {
  constexpr std::size_t kItems = 8;
  // Items are applied in payload order, so if two items carry the same number, the later one wins.
  for (std::size_t i = 0; i < kItems; ++i) {
    const std::size_t offset = 3 * i;
    // An item whose middle byte is not 0x01 is skipped; item i = 2, for example, reads its number,
    // flag and value at offsets 6, 7 and 8.
    if (in.u8(offset + 1) == 0x01) takeSettingItem(in.u8(offset), in.u8(offset + 2), s);
  }
}

int digitValue(std::uint8_t byte) {
  // Maps an ASCII digit to its number, so '3' gives 3; any other byte gives -1.
  return byte >= '0' && byte <= '9' ? byte - '0' : -1;
}

// Pairs a write code with the function that reads its payload into PrintSettings.
struct PrintSettingsWriteRule {
  FramedCode code;
  void (*take)(const PayloadReader& in, PrintSettings& s);
};

// The table is searched front to back, so if a code appeared twice, only its first rule would run.
constexpr std::array kPrintSettingsWrites{
    PrintSettingsWriteRule{FramedCode::WriteCodePage, takeCodePage},
    PrintSettingsWriteRule{FramedCode::WriteBaudRate,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeListed(kBaudRateItems, in.u8(0), s.baudRate);
                           }},
    PrintSettingsWriteRule{FramedCode::WriteParity,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeListed(kParityItems, in.u8(0), s.parity);
                           }},
    PrintSettingsWriteRule{FramedCode::WriteHandshaking,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeListed(kHandshakingItems, in.u8(0), s.handshaking);
                           }},
    PrintSettingsWriteRule{FramedCode::WritePrintDensity,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeListed(kPrintDensityItems, digitValue(in.u8(0)), s.printDensity);
                           }},
    PrintSettingsWriteRule{FramedCode::WritePrintSpeed,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeListed(kPrintingSpeedItems, digitValue(in.u8(0)), s.printingSpeed);
                           }},
    PrintSettingsWriteRule{FramedCode::WritePaperWidth,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeCoded(kPaperWidthCodes, in.u8(0), s.paperWidth);
                           }},
    PrintSettingsWriteRule{
        FramedCode::WriteColumns,
        [](const PayloadReader& in, PrintSettings& s) { s.column = in.u8(0) == 0x01 ? 1 : 0; }},
    PrintSettingsWriteRule{FramedCode::WriteCharacterSet,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeListed(kInternationalCharacterSetItems, in.u8(0),
                                        s.internationalCharacterSet);
                           }},
    PrintSettingsWriteRule{FramedCode::WriteCodePageType,
                           [](const PayloadReader& in, PrintSettings& s) {
                             // 0x01 selects the first code page type, and any other byte the
                             // second.
                             s.codePageType = in.u8(0) == 0x01 ? 0 : 1;
                           }},
    PrintSettingsWriteRule{FramedCode::WriteFontLanguage,
                           [](const PayloadReader& in, PrintSettings& s) {
                             takeCoded(kMultiLanguageFontCodes, in.u8(0), s.multiLanguageFont);
                           }},
    PrintSettingsWriteRule{FramedCode::WritePaperSaving, takePaperSaving},
    PrintSettingsWriteRule{FramedCode::WriteBlackMark, takeBlackMark},
    PrintSettingsWriteRule{FramedCode::WriteSettingItems, takeSettingItems},
};

}  // namespace

bool applyPrintSettingsWrite(FramedCode code, std::span<const std::uint8_t> payload,
                             PrintSettings& settings) {
  // A linear search over the table; the first rule with a matching code is used.
  const auto* rule =
      std::find_if(kPrintSettingsWrites.begin(), kPrintSettingsWrites.end(),
                   [code](const PrintSettingsWriteRule& r) { return r.code == code; });
  if (rule == kPrintSettingsWrites.end()) return false;
  // The rule reads from a PayloadReader made over this payload for this call only.
  rule->take(PayloadReader(payload), settings);
  return true;
}

bool applyNetworkWrite(FramedCode code, std::span<const std::uint8_t> payload,
                       NetworkSettings& network) {
  switch (code) {
    case FramedCode::WriteInterface: {
      // The interface record of a write is the answer's without the MAC address, which the
      // record cannot change.
      NetworkSettings written = network;
      // The answer decoder writes into a copy, and only the interface it reports is copied back,
      // so the other interface's settings stay as they were.
      const NetworkInterface which = applyInterfaceAnswer(payload, written);
      IpInterfaceSettings& target =
          which == NetworkInterface::Ethernet ? network.ethernet : network.wifi.ip;
      const std::string mac = target.macAddress;
      target = which == NetworkInterface::Ethernet ? written.ethernet : written.wifi.ip;
      target.macAddress = mac;
      // The Ethernet record carries the local port high byte first; Wi-Fi always sends 9100.
      if (which == NetworkInterface::Ethernet) {
        const PayloadReader in(payload);
        // The port is big-endian at offsets 13 and 14, so bytes 0x23 0x8C give 9100.
        network.localPort = in.u8(13) << 8 | in.u8(14);
      }
      return true;
    }
    case FramedCode::WriteWifiSettings:
      // Whatever the decoder takes from the payload, the code counts as handled and the function
      // returns true.
      applyWifiSettingsAnswer(payload, network);
      return true;
    case FramedCode::WriteBluetoothSettings:
      applyBluetoothSettingsAnswer(payload, network);
      return true;
    default:
      // Any other code leaves network untouched and reports false, so the caller can try another
      // handler.
      return false;
  }
}

}  // namespace z3mq
