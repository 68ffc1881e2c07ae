/*
 * Draws a random Q470 settings document for the soak bench and returns it as JSON. Small helpers
 * draw a list index, a bounded integer, printable or digit-only text and a 32-bit address, all
 * from the caller's generator. The draws happen in a fixed order, so one seed gives one document,
 * and reordering them changes every later document for that seed.
 */
#include <array>
#include <span>

#include "framed/codec/network_capability.h"
#include "framed/codec/print_setting_lists.h"
#include "random_documents.h"
#include "settings/q470_document.h"

namespace z3mq {
namespace {

// The count must be at least one; a count of 3 gives 0, 1 or 2.
int anyOf(std::mt19937& random, std::size_t count) {
  return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(random);
}

int between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// Both bounds are inclusive. The length is drawn before the characters, so a PIN of 4 to 8
// characters gets each one from '0' to '9'. Other text uses '!' to '~', which leaves out the
// space.
std::string text(std::mt19937& random, int low, int high, bool digits = false) {
  std::string value(static_cast<std::size_t>(between(random, low, high)), ' ');
  for (char& c : value)
    c = static_cast<char>(digits ? between(random, '0', '9') : between(random, '!', '~'));
  return value;
}

std::uint32_t address(std::mt19937& random) {
  // The default range is the whole 32-bit span, so 0 and 0xFFFFFFFF can both be drawn.
  return std::uniform_int_distribution<std::uint32_t>()(random);
}

void drawIp(std::mt19937& random, IpInterfaceSettings& ip) {
  ip.dhcpMode = anyOf(random, kDhcpModeItems.size());
  ip.address = address(random);
  ip.gateway = address(random);
  ip.subnetMask = address(random);
}

}  // namespace

Json randomQ470Document(std::mt19937& random, const std::string& capabilityCode) {
  struct List {
    int PrintSettings::*value;
    std::size_t count;
  };
  // Each field is paired with the size of its own list, so the loop keeps every index inside that
  // list. The error and print-finish sounds share one list.
  const std::array<List, 19> lists{{
      {&PrintSettings::codePageType, kCodePageTypeItems.size()},
      {&PrintSettings::codePage, kCodePages.size()},
      {&PrintSettings::multiLanguageFont, kMultiLanguageFontItems.size()},
      {&PrintSettings::internationalCharacterSet, kInternationalCharacterSetItems.size()},
      {&PrintSettings::baudRate, kBaudRateItems.size()},
      {&PrintSettings::parity, kParityItems.size()},
      {&PrintSettings::handshaking, kHandshakingItems.size()},
      {&PrintSettings::printingSpeed, kPrintingSpeedItems.size()},
      {&PrintSettings::paperWidth, kPaperWidthItems.size()},
      {&PrintSettings::column, kColumnItems.size()},
      {&PrintSettings::printDensity, kPrintDensityItems.size()},
      {&PrintSettings::usbMode, kUsbModeItems.size()},
      {&PrintSettings::handshakingOperation, kHandshakingOperationItems.size()},
      {&PrintSettings::errorSound, kSoundItems.size()},
      {&PrintSettings::printFinishSound, kSoundItems.size()},
      {&PrintSettings::externalBuzzerPattern, kExternalBuzzerPatternItems.size()},
      {&PrintSettings::nearSensorSound, kNearSensorSoundItems.size()},
      {&PrintSettings::paperSavingMode, kPaperSavingModeItems.size()},
      {&PrintSettings::blackMarkMode, kBlackMarkModeItems.size()},
  }};
  Q470Document document;
  document.identity.capabilityCode = capabilityCode;
  PrintSettings& printing = document.printing;
  for (const List& list : lists) printing.*list.value = anyOf(random, list.count);
  printing.blackMarkLengthMm = between(random, 50, 500);
  printing.blackMarkWidthMm = between(random, 3, 30);
  // Negative values are drawn too, then stored as decimal text, so -12 becomes "-12".
  printing.printAfterBlackMark = std::to_string(between(random, -12, 500));
  printing.cutAfterBlackMark = std::to_string(between(random, -23, 500));
  printing.bmValue = std::to_string(between(random, 30, 210));
  // Drawing 0 or 1 and testing for 1 is a fair coin.
  printing.customSwitches[kSwitch1086] = anyOf(random, 2) == 1;
  printing.customSwitches[kSwitch1087] = anyOf(random, 2) == 1;

  NetworkSettings& network = document.network;
  // The groups follow from the capability code and are not drawn.
  document.networkGroups = networkGroupsOf(capabilityCode);
  drawIp(random, network.ethernet);
  network.wifi.mode = anyOf(random, kWifiModeItems.size());
  network.wifi.securityProtocol = anyOf(random, kSecurityProtocolItems.size());
  network.wifi.encryption = anyOf(random, kEncryptionItems.size());
  network.wifi.ssid = text(random, 1, 32);
  network.wifi.password = Secret(text(random, 8, 63));
  drawIp(random, network.wifi.ip);
  network.bluetooth.deviceName = text(random, 1, 20);
  network.bluetooth.pinCode = Secret(text(random, 4, 8, true));
  return q470DocumentJson(document);
}

}  // namespace z3mq
