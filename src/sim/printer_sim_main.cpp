// z3mq-printer-sim: a simulated printer on a pseudo-terminal, for tests, demos and development.
#include <signal.h>
#include <sys/signalfd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "codec/code_page.h"
#include "link/linux/unique_fd.h"
#include "record/recording_format.h"
#include "sim/replay_pty.h"
#include "sim/simulated_pty.h"

namespace {

using namespace z3mq;

// One log line per event; the empty return covers a kind value that the switch does not name.
std::string describe(const SimEvent& event) {
  switch (event.kind) {
    case SimEventKind::Request:
      return "request: " + event.text;
    case SimEventKind::SettingPagePrinted:
      return "printed the setting page";
    case SimEventKind::PrinterReset:
      return "reset";
    case SimEventKind::DataPrinted:
      return "printed " + std::to_string(event.text.size()) + " bytes: " + event.text;
    case SimEventKind::Vanished:
      return "went away";
  }
  return {};
}

// Reads two digits at a time, so "a1ff" gives A1 FF and an odd trailing digit is dropped; the
// --garbage check has already required pairs of hex digits.
std::vector<std::uint8_t> hexBytes(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// Splits on commas into the four fields in order. Commas after the third stay in the last field,
// so "1,2,3,4,5" puts "4,5" in errorInfo; with fewer commas the later fields stay empty.
AuxReport auxReportOf(const std::string& fields) {
  AuxReport report;
  std::string* parts[] = {&report.hSize, &report.vSize, &report.otherInfo, &report.errorInfo};
  std::size_t part = 0;
  for (const char c : fields) {
    if (c == ',' && part + 1 < std::size(parts)) {
      ++part;
    } else {
      *parts[part] += c;
    }
  }
  return report;
}

// Shown in the help and in the error message; must match the keys of kKinds below.
constexpr std::string_view kLegacyRequestNames =
    "information|menu-read|menu-write|setting-page|reset";

// A request's name as the option takes it (any case) into the number CLI11 stores; a message
// that lists the names when it is none of them.
std::string legacyRequestOfName(std::string& name) {
  static const std::map<std::string, LegacyRequestKind> kKinds{
      {"information", LegacyRequestKind::Information},
      {"menu-read", LegacyRequestKind::MenuRead},
      {"menu-write", LegacyRequestKind::MenuWrite},
      {"setting-page", LegacyRequestKind::SettingPage},
      {"reset", LegacyRequestKind::Reset}};
  // Lowercases a copy so that the error message quotes the name as it was typed.
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto found = kKinds.find(key);
  if (found == kKinds.end()) {
    return "unknown Z3M request \"" + name + "\"; one of " + std::string(kLegacyRequestNames);
  }
  // On success the option text is replaced by the enum's number for CLI11 to convert into
  // LegacyRequestKind; the empty return means the text is accepted.
  name = std::to_string(static_cast<int>(found->second));
  return {};
}

// One of a few named values, in any case; anything else is refused by listing the names (the
// stock transformer prints its whole table).
template <typename Value>
CLI::Validator choice(std::vector<std::pair<std::string, Value>> names) {
  // The lowered text is compared with each name, so the names must be given in lower case. The
  // first match replaces the text with the value's number.
  return CLI::Validator(
      [names](std::string& text) {
        std::string wanted;
        for (const auto& [name, value] : names) {
          if (CLI::detail::to_lower(text) == name) {
            text = std::to_string(static_cast<int>(value));
            return std::string();
          }
          // Collects the names for the error, giving for example "q470 or z3m".
          wanted += (wanted.empty() ? "" : " or ") + name;
        }
        return "\"" + text + "\" is none of " + wanted;
      },
      "");
}

// The faults that only one family's printer can show; given to the other, they would be ignored.
struct FamilyFault {
  const char* option;
  PrinterFamily family;
};
constexpr FamilyFault kFamilyFaults[] = {
    {"--mute-command", PrinterFamily::Z3M},       {"--refuse-writes", PrinterFamily::Z3M},
    {"--silent-after-reset", PrinterFamily::Z3M}, {"--overstate-length", PrinterFamily::Z3M},
    {"--mute-code", PrinterFamily::Q470},         {"--ignore-write", PrinterFamily::Q470}};

// The first fault option given that this family's printer cannot show, as a message.
std::optional<std::string> faultForTheOtherFamily(const CLI::App& app, PrinterFamily family) {
  // Skips faults of the chosen family and options not given, and reports the first mismatch in
  // table order. For example, --mute-command with the default family q470 is refused with the hint
  // to add --family z3m.
  for (const FamilyFault& fault : kFamilyFaults) {
    if (fault.family == family || app.count(fault.option) == 0) continue;
    const bool z3m = fault.family == PrinterFamily::Z3M;
    return std::string(fault.option) + " is a fault of a " + (z3m ? "Z3M" : "Q470") +
           " printer; add --family " + (z3m ? "z3m" : "q470");
  }
  return std::nullopt;
}

// The only options accepted together with --replay.
constexpr const char* kReplayOptions[] = {"--replay", "--replay-speed", "--codepage"};

// The first option given beside --replay that would shape a simulated printer: the recorded one
// is what it is.
std::optional<std::string> optionBesideReplay(const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    const std::string name = option->get_name();
    // --help and --version are passed over; any other option given is named back to the caller.
    if (option->count() == 0 || name == "--help" || name == "--version") continue;
    if (std::find(std::begin(kReplayOptions), std::end(kReplayOptions), name) ==
        std::end(kReplayOptions)) {
      return name;
    }
  }
  return std::nullopt;
}

// Plays the recorded printer until it is done or SIGINT or SIGTERM: 0 when the host's requests
// matched the recording, 1 when they did not, 2 when the file is no recording to play.
int replay(const std::string& file, double speed, const sigset_t& signals) {
  // Status 2, as for a usage mistake, when the file cannot be opened or parsed.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "z3mq-printer-sim: " << file << ": cannot be read" << std::endl;
    return 2;
  }
  // Reads the whole file as bytes before parsing.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::optional<ReplayScript> script;
  try {
    script.emplace(parseRecording(text));
  } catch (const RecordingError& error) {
    std::cerr << "z3mq-printer-sim: " << file << ": " << error.what() << std::endl;
    return 2;
  }
  // The signals are already blocked by main, so a signalfd on the same set lets serveReplay see
  // SIGINT and SIGTERM through a descriptor.
  const UniqueFd stop(::signalfd(-1, &signals, SFD_CLOEXEC));
  ::signal(SIGPIPE, SIG_IGN);
  try {
    // The callback writes the device path to standard output; diagnostics go to standard error.
    const bool matched = serveReplay(
        *script, speed, stop.get(), [](const std::string& path) { std::cout << path << std::endl; },
        std::cerr);
    return matched ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "z3mq-printer-sim: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Simulated Z3M or Q470 printer on a pseudo-terminal. The first and only line on standard "
      "output is the device path to give z3mq --device; the requests it receives are logged to "
      "standard error. Serves until SIGINT or SIGTERM (Ctrl-C); sends an auxiliary report on "
      "SIGUSR1.",
      "z3mq-printer-sim"};
  SimOptions options;
  // auxFields keeps its default when --aux-report is not given.
  std::string model, firmware, serial, garbage, codePage, auxFields = "12,34,A,E1";
  std::vector<std::uint16_t> mutedCodes, ignoredWrites;
  std::vector<LegacyRequestKind> mutedCommands;
  long delayMs = 0;
  // A plain value cannot tell "not given" from 0, and 0 means vanishing at once, so whether the
  // option was given is read from its count below.
  std::size_t vanishAfter = 0;
  // transform turns the name into the enum's number before CLI11 stores it in options.family.
  app.add_option("--family", options.family, "printer family (default q470)")
      ->option_text("q470|z3m")
      ->transform(
          choice<PrinterFamily>({{"q470", PrinterFamily::Q470}, {"z3m", PrinterFamily::Z3M}}));
  app.add_option("--link", options.linkKind,
                 "cdc (serial emulation, default) or usb (printer class)")
      ->option_text("cdc|usb")
      ->transform(
          choice<LinkKind>({{"cdc", LinkKind::SerialEmulate}, {"usb", LinkKind::ActualUsb}}));
  app.add_option("--model", model, "model name");
  app.add_option("--firmware", firmware,
                 "firmware version text; for Q470 its second word is the network capability code "
                 "(USE, USEW, USEB, USSW, USSB)");
  app.add_option("--serial", serial, "serial number");
  app.add_flag("--mute-all", options.faults.muteAll, "answer nothing");
  app.add_option("--mute-code", mutedCodes, "framed code to leave unanswered (0x0111 or 273)");
  app.add_option("--mute-command", mutedCommands, "Z3M request to leave unanswered")
      ->option_text(std::string(kLegacyRequestNames) + " ...")
      ->transform(CLI::Validator(legacyRequestOfName, "", "Z3M request name"));
  app.add_option("--delay-ms", delayMs, "delay of every answer")->check(CLI::NonNegativeNumber);
  app.add_option("--split", options.faults.splitSize, "cut writes into pieces of N bytes");
  app.add_flag("--coalesce", options.faults.coalesce, "join answers due together in one write");
  // An empty text passes the check, since its size is even and it contains no other characters.
  app.add_option("--garbage", garbage, "hex bytes written in front of every message")
      ->check([](const std::string& text) {
        const bool hex = text.size() % 2 == 0 &&
                         text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        return hex ? std::string() : std::string("expects pairs of hexadecimal digits");
      });
  long garbagePauseMs = 0;
  std::size_t stopReadingAfter = 0;
  app.add_option("--garbage-pause-ms", garbagePauseMs,
                 "send the garbage on its own this long before each message")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--overstate-length", options.faults.legacyLengthOverstatement,
                 "claim K more bytes in every legacy packet's length field");
  // The Option pointers are kept so that count() can later tell an explicit 0 from an option that
  // was not given.
  auto* stopReading = app.add_option("--stop-reading-after", stopReadingAfter,
                                     "stop reading the host's writes after N bytes");
  auto* vanish = app.add_option("--vanish-after", vanishAfter, "go away after K messages");
  app.add_flag("--refuse-writes", options.faults.refuseWrites, "Z3M: refuse menu writes");
  app.add_option("--ignore-write", ignoredWrites,
                 "Q470: framed write code to acknowledge but not keep (0x0205 or 517)");
  app.add_option("--silent-after-reset", options.faults.silentAfterReset,
                 "Z3M: leave N requests after a reset unanswered");
  app.add_option("--aux-report", auxFields, "H,V,other,error of the report sent on SIGUSR1");
  app.add_option("--codepage", codePage, kCodePageOptionHelp);
  std::string replayFile;
  double replaySpeed = 1;
  app.add_option("--replay", replayFile,
                 "be the printer of a recording made with z3mq --record: answer each request "
                 "that matches the next recorded one as recorded; exit status 0 when the "
                 "conversation matched, 1 when it did not");
  // Refused unless --replay is given as well.
  app.add_option("--replay-speed", replaySpeed,
                 "scale the recorded gaps between answers, 0 to 1000 (default 1; 0: no gaps)")
      ->check(CLI::Range(0.0, 1000.0))
      ->needs("--replay");
  app.set_version_flag("--version", Z3MQ_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Usage mistakes end with 2, as the client's do.
    const int status = app.exit(error);
    // app.exit returns 0 for --help and --version; every parse error is mapped to 2.
    return status == 0 ? 0 : 2;
  }
  // Checked only when a recording is to be played.
  if (const auto option = replayFile.empty() ? std::nullopt : optionBesideReplay(app)) {
    std::cerr << "z3mq-printer-sim: " << *option
              << " does not apply to --replay: the recorded printer is what it is\n";
    return 2;
  }
  if (const auto wrongFault = faultForTheOtherFamily(app, options.family)) {
    std::cerr << "z3mq-printer-sim: " << *wrongFault << '\n';
    return 2;
  }
  if (const auto error = useChosenCodePage(codePage)) {
    std::cerr << "z3mq-printer-sim: " << *error << '\n';
    return 2;
  }

  // The raw numbers become FramedCode keys in the fault sets.
  for (const std::uint16_t code : mutedCodes) options.faults.mutedCodes.insert(FramedCode{code});
  for (const std::uint16_t code : ignoredWrites) {
    options.faults.ignoredWrites.insert(FramedCode{code});
  }
  options.faults.mutedCommands.insert(mutedCommands.begin(), mutedCommands.end());
  options.faults.answerDelay = std::chrono::milliseconds(delayMs);
  options.faults.garbage = hexBytes(garbage);
  // Set only when given: 0 then means vanishing before the first message, while leaving it unset
  // means never.
  if (vanish->count() > 0) options.faults.vanishAfter = vanishAfter;
  options.faults.garbagePause = std::chrono::milliseconds(garbagePauseMs);
  // Likewise, an explicit 0 means the printer reads nothing at all.
  if (stopReading->count() > 0) options.faults.stopReadingAfter = stopReadingAfter;
  // The identity is copied into both families' options, because the family is chosen separately.
  if (!model.empty()) options.q470.identity.modelName = options.z3m.identity.modelName = model;
  if (!firmware.empty()) {
    options.q470.identity.firmwareVersion = options.z3m.identity.firmwareVersion = firmware;
  }
  if (!serial.empty()) {
    options.q470.identity.serialNumber = options.z3m.identity.serialNumber = serial;
  }
  const AuxReport auxReport = auxReportOf(auxFields);

  // Signals are taken by sigwait below, never by a handler, on whichever thread.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int s : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&signals, s);
  // Blocked before the printer's thread is started, so that thread inherits the mask and the
  // signals are left to sigwait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  if (!replayFile.empty()) {
    // SIGUSR1 stays blocked but is taken out of the set that replay waits on, so it cannot end the
    // replay.
    sigdelset(&signals, SIGUSR1);
    return replay(replayFile, replaySpeed, signals);
  }

  std::unique_ptr<SimulatedPty> pty;
  try {
    // The event callback logs each printer event to standard error.
    pty = startSimulatedPrinterOnPty(
        options, [](const SimEvent& event) { std::cerr << describe(event) << std::endl; });
  } catch (const std::exception& e) {
    std::cerr << "z3mq-printer-sim: " << e.what() << '\n';
    return 1;
  }
  // Whoever reads the path may stop reading (`| head -1`): later writes must not end us.
  ::signal(SIGPIPE, SIG_IGN);
  // The single line on standard output, flushed by endl so that a reader waiting for it gets it at
  // once.
  std::cout << pty->slavePath() << std::endl;

  for (;;) {
    int signal = 0;
    // A sigwait failure, SIGINT or SIGTERM ends the loop; SIGUSR1 queues the auxiliary report
    // through act(), in order with the answers.
    if (sigwait(&signals, &signal) != 0 || signal != SIGUSR1) break;
    pty->printer().act([&](SimulatedPrinter& printer) { return printer.sendAuxReport(auxReport); });
    std::cerr << "sent an auxiliary report" << std::endl;
  }
  // Stops serving and joins the printer's thread before exit.
  pty->stop();
  return 0;
}
