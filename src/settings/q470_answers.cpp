/*
 * Fills a Q470Document from the printer's read answers and checks a finished document before it is
 * written. applyQ470ReadAnswer routes each answer by its code: identity texts go to the identity,
 * printing codes go to the print settings, and the rest go to the network helpers, which also flag
 * the network groups the printer answered for. After any answer that is not identity, it records
 * held bytes. The three checks read the whole document: value ranges and text lengths, optionally
 * skipping values equal to those in a document just read from the printer, and the network groups
 * against what the capability code says through the shared kNetworkGroupNames table.
 */
#include "settings/q470_answers.h"

#include "framed/codec/black_mark.h"
#include "framed/codec/identity.h"
#include "framed/codec/network_capability.h"
#include "framed/codec/network_checks.h"
#include "framed/codec/network_decode.h"
#include "framed/codec/print_settings_decode.h"

namespace z3mq {
namespace {

// Called only for codes findIdentityAnswer knows, so the firmware case can dereference that lookup
// without a null check, and any other identity code lands in the serial number.
void applyIdentity(FramedCode code, const std::string& text, Q470PrinterIdentity& identity) {
  switch (code) {
    case FramedCode::ReadModelName:
      identity.modelName = text;
      break;
    case FramedCode::ReadFirmwareVersion:
      identity.firmwareVersion = text;
      identity.capabilityCode =
          capabilityCodeFromFirmwareLabel(identityLabel(*findIdentityAnswer(code), text));
      break;
    case FramedCode::ReadFontVersion:
      identity.fontVersion = text;
      break;
    default:
      identity.serialNumber = text;
      break;
  }
}

void applyNetwork(const FrameView& answer, Q470Document& document) {
  NetworkSettings& network = document.network;
  switch (answer.code) {
    case FramedCode::ReadInterface:
      // The Ethernet group is flagged when the answer reports Ethernet, and the Wi-Fi group for
      // any other interface; the Wi-Fi settings and Bluetooth address answers flag no group.
      if (applyInterfaceAnswer(answer.payload, network) == NetworkInterface::Ethernet) {
        document.networkGroups.ethernet = true;
      } else {
        document.networkGroups.wifi = true;
      }
      break;
    case FramedCode::ReadWifiSettings:
      applyWifiSettingsAnswer(answer.payload, network);
      break;
    case FramedCode::ReadBluetoothSettings:
      applyBluetoothSettingsAnswer(answer.payload, network);
      document.networkGroups.bluetooth = true;
      break;
    case FramedCode::ReadBluetoothAddress:
      applyBluetoothAddressAnswer(answer.payload, network);
      break;
    default:
      break;
  }
}

}  // namespace

void applyQ470ReadAnswer(const FrameView& answer, Q470Document& document) {
  // Identity answers return here, before collectHeldBytes, so no held bytes are ever kept for
  // them.
  if (findIdentityAnswer(answer.code) != nullptr) {
    applyIdentity(answer.code, decodeInformationText(answer.payload), document.identity);
    return;
  }
  switch (answer.code) {
    case FramedCode::ReadPrintSettings:
      applyPrintSettingsAnswer(answer.payload, document.printing);
      break;
    case FramedCode::ReadPaperSaving:
      applyPaperSavingAnswer(answer.payload, document.printing);
      break;
    case FramedCode::ReadSettingItems:
      applySettingItemsAnswer(answer.payload, document.printing);
      break;
    case FramedCode::ReadBlackMark:
      applyBlackMarkAnswer(answer.payload, document.printing);
      break;
    default:
      applyNetwork(answer, document);
      break;
  }
  // Must run after the values are applied. collectHeldBytes stores, beside the answer's bytes,
  // what the document's values would now write, so calling it first would record stale values.
  collectHeldBytes(answer, document);
}

namespace {

// "printing.Black Mark.Black Mark Length (50 to 500 mm): Check the range 50 ~ 500mm"
std::string inDocument(std::string_view part, const FieldCheckFailure& failure) {
  std::string range = std::to_string(failure.low) + " to " + std::to_string(failure.high);
  if (!failure.unit.empty()) range += " " + std::string(failure.unit);
  return fieldPath(fieldPath(std::string(part), failure.group), failure.label) + " (" + range +
         "): " + std::string(failure.message);
}

}  // namespace

std::optional<std::string> q470ValueCheckFailure(const Q470Document& document,
                                                 const Json* printer) {
  // The document's own JSON is built once, and only when there is a printer document to compare
  // against.
  const Json written = printer != nullptr ? q470DocumentJson(document) : Json();
  const auto held = [&](std::string_view part, const FieldCheckFailure& failure) {
    if (printer == nullptr) return false;
    // The pointer follows the document layout part/group/label, e.g. /printing/Black Mark/Black
    // Mark Length. A failure is skipped only when both documents hold that field with equal
    // values.
    const Json::json_pointer at("/" + std::string(part) + "/" + std::string(failure.group) + "/" +
                                std::string(failure.label));
    return printer->contains(at) && written.contains(at) && (*printer)[at] == written[at];
  };
  // Black Mark ranges are checked before text lengths, and the first failure that is not skipped
  // ends the search.
  for (const FieldCheckFailure& failure : blackMarkFieldFailures(document.printing)) {
    if (!held("printing", failure)) return inDocument("printing", failure);
  }
  for (const FieldCheckFailure& failure : networkLengthFieldFailures(document.network)) {
    if (!held("network", failure)) return inDocument("network", failure);
  }
  return std::nullopt;
}

namespace {

// Links a NetworkGroups flag to the group's key in the document and to the module name used in
// messages.
struct GroupName {
  bool NetworkGroups::*group;
  const char* key;
  const char* module;
};
constexpr GroupName kNetworkGroupNames[] = {
    {&NetworkGroups::ethernet, "Ethernet Info", "Ethernet"},
    {&NetworkGroups::wifi, "WIFI Info", "Wi-Fi"},
    {&NetworkGroups::bluetooth, "Bluetooth Info", "Bluetooth"}};

}  // namespace

std::optional<std::string> missingQ470NetworkGroup(const Q470Document& document,
                                                   const std::string& capabilityCode) {
  const NetworkGroups needed = networkGroupsOf(capabilityCode);
  // Table order reports Ethernet before Wi-Fi and Bluetooth; only the first missing group is
  // returned.
  for (const GroupName& name : kNetworkGroupNames) {
    if (needed.*name.group && !(document.networkGroups.*name.group)) {
      return std::string("network.") + name.key + ": missing; this printer (" + capabilityCode +
             ") has it";
    }
  }
  return std::nullopt;
}

std::vector<std::string> q470GroupsNotWritten(const Q470Document& document,
                                              const std::string& capabilityCode) {
  const NetworkGroups has = networkGroupsOf(capabilityCode);
  std::vector<std::string> notWritten;
  // Unlike the check above, this collects every group the document carries but the capability code
  // lacks. An empty code appears as "no capability code" in the message.
  for (const GroupName& name : kNetworkGroupNames) {
    if (document.networkGroups.*name.group && !(has.*name.group)) {
      notWritten.push_back(std::string("network.") + name.key + ": not written; this printer (" +
                           (capabilityCode.empty() ? "no capability code" : capabilityCode) +
                           ") has no " + name.module + " module");
    }
  }
  return notWritten;
}

}  // namespace z3mq
