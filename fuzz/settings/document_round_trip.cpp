/*
 * Turns a settings document into the write frames the client would send, and replays them into a
 * simulated printer to read back what it kept. writeFramesFor runs the client's own checks and
 * encoders and returns either a refusal text or the frames: for Z3M one menu write, for Q470 the
 * print settings writes followed by the network writes, each framed for the link.
 * documentAfterWrite feeds those frames to a fresh simulated printer of the target's family and
 * link, then reads it back: Q470 through the framed read chain, Z3M through an information request
 * and then a menu read.
 */
#include "document_round_trip.h"

#include "cli/cli_error.h"
#include "cli/q470_session.h"
#include "framed/codec/network_capability.h"
#include "framed/codec/print_settings_encode.h"
#include "framed/codec/read_chain.h"
#include "legacy/codec/information.h"
#include "legacy/codec/requests.h"
#include "legacy/codec/response.h"
#include "settings/document_error.h"
#include "settings/q470_answers.h"
#include "settings/settings_file.h"
#include "settings/z3m_document.h"
#include "sim/simulated_printer.h"
#include "sim/z3m_state.h"

namespace z3mq {
namespace {

std::vector<std::vector<std::uint8_t>> q470Frames(const Q470Document& document,
                                                  const TargetPrinter& printer) {
  // Print settings requests come first and the network ones after, and the frames keep that order.
  std::vector<FramedRequest> requests = printSettingsWriteRequests(document.printing).requests;
  for (FramedRequest& request : networkWriteRequests(printer.capabilityCode, document.network)) {
    requests.push_back(std::move(request));
  }
  std::vector<std::vector<std::uint8_t>> frames;
  for (const FramedRequest& request : requests) {
    frames.push_back(buildFrame(printer.linkKind, request));
  }
  return frames;
}

// The printer's answer to one request: all it writes, joined.
std::vector<std::uint8_t> answerTo(SimulatedPrinter& sim, std::span<const std::uint8_t> request) {
  std::vector<std::uint8_t> answer;
  for (const SimWrite& write : sim.feed(request))
    answer.insert(answer.end(), write.begin(), write.end());
  return answer;
}

// This throws a logic_error rather than the DocumentError or CliError that writeFramesFor turns
// into a refusal, so a printer that gave no fitting answer is never reported as a refused
// document.
[[noreturn]] void printerFailed(const std::string& what) {
  throw std::logic_error("the simulated printer did not answer " + what);
}

// The read chain as `read` follows it with the network tab in view.
Json readQ470(SimulatedPrinter& sim, LinkKind linkKind) {
  Q470Document document;
  std::optional<FramedRequest> request = FramedRequest{FramedCode::ReadModelName, {}};
  // The chain ends when the next request is empty. After the Black Mark answer, the network read
  // request replaces the chain's own next step, which is how the network values are read.
  while (request) {
    const std::vector<std::uint8_t> bytes = answerTo(sim, buildFrame(linkKind, *request));
    const auto answer = readFrame(bytes);
    // An answer that does not decode, or that answers another code than the one asked, stops the
    // read.
    if (!answer || answer->code != request->code)
      printerFailed(std::string(framedCodeName(request->code)));
    applyQ470ReadAnswer(*answer, document);
    request =
        answer->code == FramedCode::ReadBlackMark
            ? networkReadRequest(document.identity.capabilityCode)
            : nextReadRequest(answer->code, answer->payload, document.identity.capabilityCode);
  }
  return q470DocumentJson(document);
}

Json readZ3m(SimulatedPrinter& sim) {
  Z3mDocument document;
  // Each answer is classified before it is decoded, so a wrong kind fails here instead of being
  // decoded as something else.
  const std::vector<std::uint8_t> information = answerTo(sim, informationRequest().bytes);
  if (classifyLegacyResponse(information) != LegacyResponseKind::Information) {
    printerFailed("the information request");
  }
  document.identity = readInformationResponse(information);
  const std::vector<std::uint8_t> menu = answerTo(sim, menuReadRequest().bytes);
  if (classifyLegacyResponse(menu) != LegacyResponseKind::MenuSwitch) {
    printerFailed("the menu read request");
  }
  document.menu = decodeMenuBlock(menuBlockOfResponse(menu));
  return z3mDocumentJson(document);
}

}  // namespace

WriteFrames writeFramesFor(const Json& document, const TargetPrinter& printer) {
  WriteFrames result;
  try {
    const SettingsToWrite settings = settingsToWrite(document);
    requireSameFamily(settings.family, printer.family);
    if (settings.family == PrinterFamily::Z3M) {
      // As the client writes it: over the document's raw bytes, else over the printer's block.
      result.frames.push_back(
          menuWriteRequest(z3mBlockToWrite(settings.z3m, kDefaultMenuBlock)).bytes);
      return result;
    }
    // Against a printer that holds none of the values, so that every check applies.
    checkBeforeWriting(settings.q470, Json::object());
    checkForThisPrinter(settings.q470, printer.capabilityCode);
    result.frames = q470Frames(settings.q470, printer);
  } catch (const DocumentError& error) {
    // Either refusal keeps only its message. frames stays empty, because every step that can throw
    // runs before result.frames is assigned or pushed to.
    result.refusal = error.what();
  } catch (const CliError& error) {
    result.refusal = error.what();
  }
  return result;
}

Json documentAfterWrite(const std::vector<std::vector<std::uint8_t>>& frames,
                        const TargetPrinter& printer) {
  SimOptions options;
  options.family = printer.family;
  options.linkKind = printer.linkKind;
  // For example, with no code the version is "V1.00", and with "USEW" it is "V1.00 USEW".
  options.q470.identity.firmwareVersion =
      printer.capabilityCode.empty() ? "V1.00" : "V1.00 " + printer.capabilityCode;
  SimulatedPrinter sim(options);
  // The simulator's answers to the writes are dropped; only the state they leave behind is read
  // back.
  for (const std::vector<std::uint8_t>& frame : frames) sim.feed(frame);
  return printer.family == PrinterFamily::Q470 ? readQ470(sim, printer.linkKind) : readZ3m(sim);
}

}  // namespace z3mq
