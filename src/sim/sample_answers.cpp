/*
 * Builds printer answers from random values by filling default state and passing it through the
 * simulator's encoders. q470 frames one of six Q470 answer kinds, z3m builds one of six legacy
 * packets, and report encodes an auxiliary report. Every draw comes from the caller's mt19937, so
 * the same seed and call order give the same answers.
 */
#include "sim/sample_answers.h"

#include "framed/codec/frame.h"
#include "sim/aux_report_encoder.h"
#include "sim/q470_answers.h"
#include "sim/q470_state.h"
#include "sim/z3m_answers.h"
#include "sim/z3m_state.h"

namespace z3mq {

int SampleAnswers::number(int low, int high) {
  // Both bounds are inclusive; the distribution is rebuilt on each call, so all state lives in the
  // shared generator.
  return std::uniform_int_distribution<int>(low, high)(random_);
}

std::uint32_t SampleAnswers::address() {
  // A default-constructed distribution spans the whole 32-bit range.
  return std::uniform_int_distribution<std::uint32_t>()(random_);
}

std::string SampleAnswers::text(int longest) {
  // The length is drawn from 0 to longest, so empty texts occur; each character is printable
  // ASCII, 0x20 to 0x7E.
  std::string text(static_cast<std::size_t>(number(0, longest)), ' ');
  for (char& c : text) c = static_cast<char>(number(0x20, 0x7E));
  return text;
}

std::string SampleAnswers::digits(int longest) {
  std::string digits(static_cast<std::size_t>(number(0, longest)), '0');
  for (char& c : digits) c = static_cast<char>('0' + number(0, 9));
  return digits;
}

Message SampleAnswers::q470() {
  // Apart from the SSID and the MAC drawn below, the state keeps its defaults.
  Q470State state;
  state.network.wifi.ssid = text(32);
  HardwareAddress mac{};
  for (auto& b : mac) b = static_cast<std::uint8_t>(number(0, 0xFF));
  // Either link kind is chosen with equal chance, which changes how the frame is built.
  const LinkKind link = number(0, 1) == 0 ? LinkKind::ActualUsb : LinkKind::SerialEmulate;
  std::vector<std::uint8_t> payload;
  // Case 0 keeps this code and answers with the model name text.
  FramedCode code = FramedCode::ReadModelName;
  switch (number(0, 5)) {
    case 0:
      payload = informationTextPayload(text(200));
      break;
    case 1:
      code = FramedCode::ReadPrintSettings;
      payload = printSettingsAnswer(state.printSettings);
      break;
    case 2:
      code = FramedCode::ReadSettingItems;
      payload = settingItemsAnswer(state.printSettings);
      break;
    case 3:
      code = FramedCode::ReadBlackMark;
      payload = blackMarkAnswer(state.printSettings);
      break;
    case 4:
      code = FramedCode::ReadInterface;
      payload = interfaceAnswer(NetworkInterface::Ethernet, state.network, mac);
      break;
    default:
      code = FramedCode::ReadWifiSettings;
      payload = wifiSettingsAnswer(state.network);
      break;
  }
  return {MessageKind::Framed, buildFrame(link, code, payload)};
}

Message SampleAnswers::z3m() {
  Z3mState state;
  switch (number(0, 5)) {
    case 0: {
      PrinterInformation info{text(20), text(20), text(12), text(16), text(20), std::nullopt};
      // Font versions are present in about half of the information answers.
      if (number(0, 1) == 1) info.fontVersions = FontVersions{text(12), text(12)};
      return {MessageKind::Legacy, informationResponse(info, text(4))};
    }
    case 1: {
      MenuBlock block{};
      for (auto& b : block) b = static_cast<std::uint8_t>(number(0, 0xFF));
      return {MessageKind::Legacy, menuSwitchResponse(block)};
    }
    case 2:
      return {MessageKind::Legacy, setResponse(number(0, 1) == 1)};
    case 3:
      return {MessageKind::Legacy, presenceResponse()};
    case 4:
      // std::get requires the default module settings to hold WifiModuleSettings; otherwise it
      // throws std::bad_variant_access.
      std::get<WifiModuleSettings>(state.module.settings).ssid = text(32);
      return {MessageKind::Legacy, moduleInformationResponse(state.module)};
    default:
      // The three addresses are independent random 32-bit values.
      return {MessageKind::Legacy,
              ethernetInformationResponse({address(), address(), address(), text(5), text(12)})};
  }
}

Message SampleAnswers::report() {
  // Sizes of up to five digits and one character of other info: a report the handler reads.
  return {MessageKind::AuxReport,
          encodeAuxReport({digits(5), digits(5),
                           std::string(1, static_cast<char>(number(0x20, 0x7E))), text(6)})};
}

}  // namespace z3mq
