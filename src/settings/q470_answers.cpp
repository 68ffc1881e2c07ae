#include "settings/q470_answers.h"

#include "framed/codec/black_mark.h"
#include "framed/codec/identity.h"
#include "framed/codec/network_capability.h"
#include "framed/codec/network_checks.h"
#include "framed/codec/network_decode.h"
#include "framed/codec/print_settings_decode.h"

namespace z3mq {
namespace {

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
  if (findIdentityAnswer(answer.code) != nullptr) {
    applyIdentity(answer.code, decodeInformationText(answer.payload), document.identity);
    return;
  }
  switch (answer.code) {
    case FramedCode::ReadPrintSettings:
      applyPrintSettingsAnswer(answer.payload, document.printing);
      collectUnlistedValues(answer, document.printing, document.unlisted);
      break;
    case FramedCode::ReadPaperSaving:
      applyPaperSavingAnswer(answer.payload, document.printing);
      break;
    case FramedCode::ReadSettingItems:
      applySettingItemsAnswer(answer.payload, document.printing);
      collectUnlistedValues(answer, document.printing, document.unlisted);
      break;
    case FramedCode::ReadBlackMark:
      applyBlackMarkAnswer(answer.payload, document.printing);
      collectUnlistedValues(answer, document.printing, document.unlisted);
      break;
    default:
      applyNetwork(answer, document);
      break;
  }
}

std::optional<std::string> q470ValueCheckFailure(const Q470Document& document) {
  if (const auto failure = blackMarkCheckFailure(document.printing)) return std::string(*failure);
  if (const auto failure = firstNetworkLengthFailure(document.network)) {
    return std::string(*failure);
  }
  return std::nullopt;
}

std::optional<std::string> missingQ470NetworkGroup(const Q470Document& document,
                                                   const std::string& capabilityCode) {
  const NetworkGroups needed = networkGroupsOf(capabilityCode);
  const NetworkGroups& present = document.networkGroups;
  const auto missing = [&](const char* group) {
    return std::string("network.") + group + ": missing; this printer (" + capabilityCode +
           ") has it";
  };
  if (needed.ethernet && !present.ethernet) return missing("Ethernet Info");
  if (needed.wifi && !present.wifi) return missing("WIFI Info");
  if (needed.bluetooth && !present.bluetooth) return missing("Bluetooth Info");
  return std::nullopt;
}

}  // namespace z3mq
