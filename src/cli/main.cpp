// z3mq: the command-line client. What the window does with one printer, without clicking:
// identify it, save its settings to a file, write them to the next printer, print a test page.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/arrival_wait.h"
#include "cli/backups_command.h"
#include "cli/doctor_command.h"
#include "cli/error_report.h"
#include "cli/every_printer.h"
#include "cli/monitor_command.h"
#include "cli/output_fallback.h"
#include "cli/printer_recording.h"
#include "cli/printer_runner.h"
#include "cli/report_output.h"
#include "cli/settings_commands.h"
#include "cli/support_report.h"
#include "cli/trace.h"
#include "codec/code_page.h"
#include "codec/text.h"
#include "files/program_arguments.h"
#include "link/device_link.h"
#include "settings/document_error.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

// The parsed command line, filled in by CLI11 during parse. The initial values of timeoutMs and
// settleMs are the defaults that --help shows, through capture_default_str. inputs holds the
// settings documents given to write or diff. write is filled by write's flags, and showSecrets is
// copied into it after parsing.
struct Options {
  std::string device;
  std::string family;
  std::string link;
  int timeoutMs = 3000;
  int settleMs = 1000;
  bool json = false;
  bool all = false;
  bool readTemplate = false;
  bool wait = false;
  bool quiet = false;
  std::string trace;
  std::string record;
  bool redact = false;
  bool showSecrets = false;
  std::string output;
  std::vector<std::string> inputs;
  WriteOptions write;
  std::string codePage;
};

// The process exit status is ExitCode's underlying value, so the numbers in kExitCodeHelp hold
// only while the enum keeps those values.
int exitStatus(ExitCode code) {
  return static_cast<int>(code);
}

// Shown as the footer of --help.
constexpr char kExitCodeHelp[] =
    "Exit status:\n"
    "  0    success\n"
    "  1    the printer did not answer in time, or refused\n"
    "  2    usage, a settings document that cannot be used, or output or a file that cannot be\n"
    "       written\n"
    "  3    a settings check failed; nothing was sent\n"
    "  4    no printer found, or it cannot be opened\n"
    "  5    diff: the printer's settings differ from the document\n"
    "  6    write: the printer did not keep a written setting\n"
    "  7    write: written, but the settings could not be read back\n"
    "  8    the printer went away during the command\n"
    "  130  interrupted (Ctrl-C or SIGTERM) between two requests\n"
    "With --all, the first printer's exit status that is not 0, by device path.\n";

// A whole number of milliseconds from `minimum` up, refused in words a person reads (the stock
// range check prints the largest double in full).
CLI::Validator atLeast(int minimum) {
  // CLI11 takes an empty string as acceptance and any other string as the error to print.
  // lexical_cast fails on text such as "1.5" or "abc", or on a number outside int. With
  // atLeast(0), "--settle -5" gives "-5 is too small; give 0 or more (milliseconds)". "MS" is the
  // description CLI11 attaches to the check.
  return CLI::Validator(
      [minimum](const std::string& text) {
        int value = 0;
        if (!CLI::detail::lexical_cast(text, value)) {
          return "\"" + text + "\" is not a whole number of milliseconds";
        }
        if (value < minimum) {
          return std::to_string(value) + " is too small; give " + std::to_string(minimum) +
                 " or more (milliseconds)";
        }
        return std::string();
      },
      "MS");
}

// Every kind other than ActualUsb prints as "cdc". chosenTarget maps "usb" back to ActualUsb and
// anything else to SerialEmulate.
std::string_view linkKey(LinkKind kind) {
  return kind == LinkKind::ActualUsb ? "usb" : "cdc";
}

// The JSON list is built in both modes so that list.empty() can decide the "no printer found" note
// either way. Text mode prints each printer as it is found, while JSON mode prints the whole array
// at the end.
int listPrinters(bool json) {
  Json list = Json::array();
  for (const DiscoveredPrinter& printer : enumerateUsbPrinters()) {
    const Json entry{{"path", printer.nodePath},
                     {"id", usbDeviceId(printer.vendorId, printer.productId)},
                     {"family", familyKey(printer.model->family)},
                     {"link", linkKey(printer.model->linkKind)}};
    if (!json) {
      char ids[16];
      // %04X pads each id to four upper-case hex digits, so a vendor id of 0x1A prints as 001A.
      std::snprintf(ids, sizeof ids, "%04X:%04X", printer.vendorId, printer.productId);
      std::cout << printer.nodePath << "  " << ids << "  " << familyKey(printer.model->family)
                << "  " << linkKey(printer.model->linkKind) << '\n';
    }
    list.push_back(entry);
  }
  if (json) std::cout << list.dump(2) << '\n';
  // Not an error: an empty answer is an answer, but a bare empty output looks like a hang.
  if (list.empty()) std::cerr << "z3mq: no printer found" << std::endl;
  return exitStatus(ExitCode::Ok);
}

// Without --device this returns nullopt, and callers pass that on as a null target. An unset
// --family or --link stays nullopt, leaving the choice to deviceTarget. The IsMember transform
// with ignore_case turns "USB" into "usb", so the exact comparison below sees only lower-case
// keys.
std::optional<PrinterTarget> chosenTarget(const Options& options) {
  if (options.device.empty()) return std::nullopt;
  std::optional<PrinterFamily> family;
  if (!options.family.empty()) family = familyOfKey(options.family);
  std::optional<LinkKind> link;
  if (!options.link.empty())
    link = options.link == "usb" ? LinkKind::ActualUsb : LinkKind::SerialEmulate;
  return deviceTarget(options.device, family, link);
}

// A file or the output failed after the command ended with `status`: the failure's exit code
// stands, and the command's own is still told.
int failedAfter(int status, ExitCode failure) {
  // The command's code is told only when it is nonzero and differs from the failure's code. For
  // example, a diff ending 5 followed by a trace failing with 2 returns 2 and prints "ended with
  // exit code 5".
  if (status != 0 && status != exitStatus(failure)) {
    std::cerr << "z3mq: the command itself ended with exit code " << status << std::endl;
  }
  return exitStatus(failure);
}

// Puts the trace in place once the command is done. A trace that could not be written ends the
// command with its error; the command's own report is out by then, so the failure goes to
// standard error only (with --json, standard output stays one document), and so does the exit
// code the command had.
int finishTrace(const std::unique_ptr<Trace>& trace, int status) {
  if (!trace) return status;
  try {
    trace->finish();
  } catch (const CliError& error) {
    reportError(error.what(), error.code(), "", false, std::cout, std::cerr);
    return failedAfter(status, error.code());
  }
  return status;
}

// The next printer plugged in; a wait that is stopped ends the command as if none were found.
std::optional<PrinterTarget> arrivedTarget(bool json) {
  // waitForNewPrinter writes its waiting messages to standard error. It gives nullopt when the
  // wait is stopped, and that is turned into NoPrinter here; run catches it.
  std::optional<PrinterTarget> target = waitForNewPrinter(std::cerr);
  if (!target) throw CliError(ExitCode::NoPrinter, "stopped waiting; no printer came");
  // The path header is printed only in text mode, so that --json output stays one document.
  if (!json) std::cout << "== " << target->path << std::endl;
  return target;
}

int runPrinterCommand(const Options& options, const PrinterCommand& command,
                      const std::vector<std::string>& arguments) {
  std::unique_ptr<Trace> trace;
  if (!options.trace.empty()) trace = std::make_unique<Trace>(options.trace);
  // record lives in this frame and settings only points to it. Both stay alive until
  // runOnEveryPrinter or runOnPrinter returns, since they are called below in this same frame.
  // settings.record is set only when --record is given.
  const RecordTo record{options.record, options.all,
                        options.redact, std::string("z3mq ") + Z3MQ_VERSION,
                        arguments,      {}};
  RunSettings settings{std::chrono::milliseconds(options.settleMs), trace.get()};
  if (!options.record.empty()) settings.record = &record;
  if (!options.record.empty() && !options.redact) {
    std::cerr << "z3mq: warning: the recording will hold the Wi-Fi password and PIN code as they "
                 "cross the link; --redact leaves them out"
              << std::endl;
  }
  if (options.all) {
    // An empty list is reported in the chosen format and nothing is run.
    std::vector<PrinterTarget> targets = attachedTargets();
    if (targets.empty()) {
      reportError("no printer found", ExitCode::NoPrinter, "", options.json, std::cout, std::cerr);
      return exitStatus(ExitCode::NoPrinter);
    }
    // The trace is finished only after every printer's run has returned, so that it holds all of
    // their exchanges.
    return finishTrace(
        trace, exitStatus(runOnEveryPrinter(std::move(targets), settings, command, options.json,
                                            progressView(options.quiet))));
  }
  // A null target leaves the choice of printer to runOnPrinter. With --wait, arrivedTarget either
  // yields a target or throws.
  const std::optional<PrinterTarget> target =
      options.wait ? arrivedTarget(options.json) : chosenTarget(options);
  const PrinterReport report = runOnPrinter(target ? &*target : nullptr, settings, command);
  // The report is printed first, then where it was recorded, then the trace is finished. A trace
  // failure therefore comes after the report, on standard error.
  printReport(report, options.json);
  sayWhereRecorded(report);
  return finishTrace(trace, exitStatus(report.code));
}

// monitor takes neither --record nor --all. It gets only the trace, which is finished after
// runMonitor returns.
int runMonitorCommand(const Options& options) {
  std::unique_ptr<Trace> trace;
  if (!options.trace.empty()) trace = std::make_unique<Trace>(options.trace);
  const std::optional<PrinterTarget> target = chosenTarget(options);
  return finishTrace(trace, exitStatus(runMonitor(target ? &*target : nullptr, options.json,
                                                  trace.get(), std::cout, std::cerr)));
}

// "list, info, ... or doctor (z3mq --help tells more)": every command the client knows.
std::string commandList(CLI::App& app) {
  // The filter that accepts everything returns every subcommand in the order it was added. The
  // last one is split off so the list reads "a, b or c". names.back() needs at least one
  // subcommand, and run adds eleven before this is ever called.
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    names.push_back(command->get_name());
  }
  const std::string last = names.back();
  names.pop_back();
  return joinedText(names, ", ") + " or " + last + " (z3mq --help tells more)";
}

// Whether --json was asked for, when the command line could not be parsed.
bool wantsJson(int argc, char** argv) {
  // argv is scanned directly because options.json may not be set when parsing threw. Only the
  // exact word "--json" counts.
  return std::find(argv + 1, argv + argc, std::string_view("--json")) != argv + argc;
}

ReadDestination readDestination(const Options& options) {
  if (options.output.empty()) {
    // Without -o the document goes to standard output, which cannot hold one document per printer,
    // so --all is refused.
    if (options.all) throw CliError(ExitCode::BadInput, "read --all needs -o DIR");
    ReadDestination destination;
    destination.withoutIdentity = options.readTemplate;
    return destination;
  }
  // With -o, --all writes one file per printer in a directory, and otherwise a single file is
  // written. The RunFileNames object is shared by every copy of this destination.
  return {options.all ? ReadDestination::Kind::Directory : ReadDestination::Kind::File,
          options.output, std::make_shared<RunFileNames>(), options.readTemplate};
}

int run(int argc, char** argv) {
  Options options;
  CLI::App app{"Configure Z3M and Q470 receipt printers attached by USB.", "z3mq"};
  app.set_version_flag("--version", Z3MQ_VERSION);
  app.footer(kExitCodeHelp);
  app.require_subcommand(1);
  // Together with require_subcommand(1), exactly one command is dispatched below.
  app.fallthrough();  // global options may also follow the command
  // The pointer is kept so that --family, --link, --all and --wait can name it in needs and
  // excludes.
  auto* device = app.add_option("--device", options.device,
                                "open this node instead of the first discovered printer");
  app.add_option("--family", options.family, "printer family behind --device")
      ->transform(CLI::IsMember({"q470", "z3m"}, CLI::ignore_case))
      ->needs(device);
  app.add_option("--link", options.link,
                 "link kind behind --device (default: " + std::string(linkKindRuleText()) + ")")
      ->transform(CLI::IsMember({"cdc", "usb"}, CLI::ignore_case))
      ->needs(device);
  // capture_default_str makes --help show the initial value from Options.
  app.add_option("--timeout", options.timeoutMs, "milliseconds to wait for each answer (1 or more)")
      ->check(atLeast(1))
      ->capture_default_str();
  app.add_option("--settle", options.settleMs, "milliseconds to wait after opening a printer")
      ->check(atLeast(0))
      ->capture_default_str();
  app.add_flag("--json", options.json, "print results as JSON");
  app.add_flag("--all", options.all,
               "info, read -o DIR, write, diff, print-*: every attached printer at once, each "
               "reported")
      ->excludes(device);
  app.add_flag("--quiet", options.quiet,
               "with --all: no progress on standard error while the printers are handled");
  // --wait excludes both --device and --all, because the printer it acts on is whichever one
  // arrives next.
  app.add_flag("--wait", options.wait,
               "info, read, write, print-*: wait for the next printer to be plugged in, then "
               "run the command on it")
      ->excludes(device)
      ->excludes("--all");
  app.add_option("--trace", options.trace,
                 "write a timestamped transcript of every message sent and received");
  auto* record = app.add_option(
      "--record", options.record,
      "record every byte exchanged with the printer in FILE, private, for replay with "
      "z3mq-printer-sim --replay (with --all, one file per printer: FILE's name gets the "
      "device's name added); never overwrites a file");
  app.add_flag("--redact", options.redact,
               "with --record: replace each byte of a Wi-Fi password or PIN code in the "
               "recording by '*', in the printer's answers and in the requests written to it; the "
               "recording still replays. Without it the recording holds them and its header says "
               "\"secrets\": \"present\"")
      ->needs(record);
  app.add_flag("--show-secrets", options.showSecrets,
               "write, diff: list a changed Wi-Fi password or PIN code as it is; otherwise every "
               "output but a settings document shows them as ********");
  app.add_option("--codepage", options.codePage, kCodePageOptionHelp);

  auto* list = app.add_subcommand("list", "attached printers: node path, VID:PID, family, link");
  auto* info = app.add_subcommand("info", "identity of the printer");
  auto* read = app.add_subcommand("read", "identity and all settings as one JSON document");
  read->add_option("-o,--output", options.output,
                   "write the document to FILE (with --all: one file per printer in DIR)");
  read->add_flag("--template", options.readTemplate,
                 "leave the identity out: a document that write takes for any printer");
  auto* write = app.add_subcommand("write", "write the settings of a document made by read");
  write
      ->add_option("FILE", options.inputs,
                   "settings document; with printers of both families, one for each")
      ->required();
  write->add_flag("--force", options.write.force,
                  "write even when the printer already holds these settings");
  // The "{false}" suffix makes the flag store false into verify when given; when absent, verify
  // keeps WriteOptions' own default. --no-backup works the same way on backup.
  write->add_flag("--no-verify{false}", options.write.verify,
                  "do not read the settings back after writing");
  write->add_flag("--no-backup{false}", options.write.backup,
                  "do not save the printer's settings before writing to it");
  write->add_flag("--to-other-printer", options.write.toOtherPrinter,
                  "write a document read from another printer (another serial number)");
  auto* diff = app.add_subcommand("diff", "settings of the printer that differ from a document");
  diff->add_option("FILE", options.inputs,
                   "settings document; with printers of both families, one for each")
      ->required();
  auto* backups =
      app.add_subcommand("backups", "the backups saved before each write, newest first");
  auto* settingPage = app.add_subcommand("print-setting-page", "print the printer's setting page");
  auto* ascii = app.add_subcommand("print-ascii", "print the ASCII test line");
  auto* monitor =
      app.add_subcommand("monitor", "device arrivals and removals and the printer's reports");
  auto* doctor = app.add_subcommand(
      "doctor", "why a printer cannot be reached: drivers, access, udev rule, who holds it; fixes");
  auto* report = app.add_subcommand(
      "report",
      "one private file for a support request: version, platform, doctor's findings, and each "
      "printer's identity, settings and recorded conversation without Wi-Fi password and PIN");
  report->add_option("-o,--output", options.output,
                     "the report's file (default z3mq-report-DATE-TIME.json here); never "
                     "overwritten");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 says "A subcommand is required" for a command it does not know, too; the word it
    // did not know is left over.
    const bool noCommand =
        dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && app.get_subcommands().empty();
    // Here the client writes the error itself, in JSON when --json appears anywhere on the raw
    // command line, so scripts get a document. Other errors, and --help or --version (which are
    // ParseErrors with exit code 0), are left to CLI11.
    if (noCommand || (error.get_exit_code() != 0 && wantsJson(argc, argv))) {
      const std::vector<std::string> unknown = app.remaining();
      // "z3mq frob" gives: unknown command "frob"; the commands are: followed by the list.
      const std::string message = !noCommand ? error.what()
                                  : unknown.empty()
                                      ? "a command is needed: " + commandList(app)
                                      : "unknown command \"" + unknown.front() +
                                            "\"; the commands are: " + commandList(app);
      reportError(message, ExitCode::BadInput, "", wantsJson(argc, argv), std::cout, std::cerr);
      return exitStatus(ExitCode::BadInput);
    }
    const int status = app.exit(error);
    // Any nonzero CLI11 status becomes BadInput, so usage errors always end with 2.
    return status == 0 ? 0 : exitStatus(ExitCode::BadInput);
  }

  const std::chrono::milliseconds timeout(options.timeoutMs);
  // The arguments, without the program name, are kept for the recording.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto runCommand = [&](const PrinterCommand& command) {
    return runPrinterCommand(options, command, arguments);
  };
  try {
    // A code page that cannot be used comes back as a message and ends the run as BadInput.
    if (const auto error = useChosenCodePage(options.codePage)) {
      throw CliError(ExitCode::BadInput, *error);
    }
    // These checks run before any printer or file is touched, so a misused flag sends nothing.
    if ((list->parsed() || monitor->parsed() || doctor->parsed() || backups->parsed()) &&
        (options.all || options.wait || !options.record.empty())) {
      throw CliError(
          ExitCode::BadInput,
          "--all, --wait and --record do not apply to list, monitor, doctor and backups");
    }
    if (report->parsed() && (!options.record.empty() || !options.trace.empty())) {
      // The report records its own conversations, redacted, and keeps them in its file.
      throw CliError(ExitCode::BadInput,
                     "--record and --trace do not apply to report: it holds each printer's "
                     "redacted conversation itself");
    }
    if (options.showSecrets && !write->parsed() && !diff->parsed()) {
      throw CliError(ExitCode::BadInput,
                     "--show-secrets applies to write and diff only; read prints the secrets "
                     "already, every other command shows none");
    }
    // write reads showSecrets from its WriteOptions; diff gets it as an argument below.
    options.write.showSecrets = options.showSecrets;
    if (list->parsed()) return listPrinters(options.json);
    if (backups->parsed()) return listBackupsCommand(options.json, std::cout, std::cerr);
    if (doctor->parsed()) {
      const std::optional<PrinterTarget> target = chosenTarget(options);
      return exitStatus(runDoctor(target ? &*target : nullptr, options.json,
                                  std::chrono::milliseconds(options.settleMs), timeout, std::cout));
    }
    if (monitor->parsed()) return runMonitorCommand(options);
    if (report->parsed()) {
      const std::optional<PrinterTarget> target = chosenTarget(options);
      return exitStatus(writeSupportReport(
          options.output, target ? &*target : nullptr, std::string("z3mq ") + Z3MQ_VERSION,
          std::chrono::milliseconds(options.settleMs), timeout, std::cout));
    }
    if (info->parsed()) return runCommand(infoCommand(timeout));
    if (read->parsed()) {
      return runCommand(readCommand(timeout, readDestination(options)));
    }
    if (write->parsed()) {
      // commandForFamily builds the command from the documents in inputs, calling the lambda with
      // the settings it takes from them.
      return runCommand(commandForFamily(options.inputs, [&](SettingsToWrite settings) {
        return writeCommand(timeout, std::move(settings), options.write);
      }));
    }
    if (diff->parsed()) {
      return runCommand(commandForFamily(options.inputs, [&](SettingsToWrite settings) {
        return diffCommand(timeout, std::move(settings), options.showSecrets);
      }));
    }
    if (settingPage->parsed()) return runCommand(printSettingPageCommand());
    if (ascii->parsed()) return runCommand(printAsciiCommand());
  } catch (const CliError& error) {
    reportError(error.what(), error.code(), "", options.json, std::cout, std::cerr);
    return exitStatus(error.code());
  } catch (const DocumentError& error) {
    reportError(error.what(), ExitCode::BadInput, "", options.json, std::cout, std::cerr);
    return exitStatus(ExitCode::BadInput);
  } catch (const std::exception& error) {
    // Whatever a file or the system throws still ends in a message a script can read.
    reportError(error.what(), ExitCode::BadInput, "", options.json, std::cout, std::cerr);
    return exitStatus(ExitCode::BadInput);
  }
  // Reached only when no branch above returned. Each added subcommand has a branch, so this is a
  // fallback.
  return exitStatus(ExitCode::BadInput);
}

}  // namespace
}  // namespace z3mq

// The pointers in arguments point into words, which outlives run. cout's buffer is swapped for
// OutputFallback so that every write through cout goes through it. It is flushed before the swap
// back so that buffered text is written and any failure is known before failure() is asked.
int main(int argc, char** argv) {
  std::vector<std::string> words = z3mq::utf8Arguments(argc, argv);
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  z3mq::OutputFallback output(stdout, stderr);
  std::streambuf* const standardOutput = std::cout.rdbuf(&output);
  const int status = z3mq::run(static_cast<int>(arguments.size()), arguments.data());
  std::cout.flush();
  std::cout.rdbuf(standardOutput);
  // Output cut short (a full disk behind "> file", a closed pipe) must not pass for success; what
  // it held went to standard error.
  return output.failure() ? z3mq::failedAfter(status, z3mq::ExitCode::BadInput) : status;
}
