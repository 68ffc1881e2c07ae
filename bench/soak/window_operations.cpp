#include "window_operations.h"

#include <fstream>
#include <functional>
#include <optional>

#include "app/linux_link_shell.h"
#include "app/main_window_controls.h"
#include "framed/codec/print_setting_lists.h"
#include "framed/print_settings_page_ids.h"
#include "held_document.h"
#include "legacy/menu_switch_page_template.h"
#include "settings/q470_document.h"
#include "settings/settings_comparison.h"
#include "settings/settings_file.h"
#include "ui/headless/scripted_file_dialogs.h"

namespace z3mq {
namespace {

// The window's WRITE, as it always has, sends Black Mark off alone: the distances stay as the
// printer held them, so they are no part of what it promises while the pages say off.
bool windowLeavesAsHeld(const SettingDifference& difference, const Json& document) {
  const auto& path = difference.path;
  return path.size() == 3 && path[0] == "printing" && path[1] == kBlackMarkGroup &&
         path[2] != kBlackMarkMode &&
         document["printing"][kBlackMarkGroup][kBlackMarkMode] == kBlackMarkModeItems[0];
}

using namespace std::chrono_literals;

constexpr int kNetworkTab = 1;

// The window on the bench: the shell of the window's own tests on the real link, with no backup
// written anywhere.
class WindowOnBench : public LinuxLinkShell {
 public:
  WindowOnBench(const std::string& devicePath, const PrinterModel& model, PtyPrinter& printer,
                std::chrono::milliseconds timeout, std::filesystem::path folder)
      : printer_(printer), timeout_(timeout), folder_(std::move(folder)) {
    link.replaceDiscovery(devicePath, model);
    app.emplace(ShellServices{.link = link,
                              .uiThread = uiThread,
                              .timers = timers,
                              .clock = clock,
                              .messageBoxes = messageBoxes,
                              .saveBackup = [](const Json&) { return std::string("nowhere"); }});
  }

  bool q470() const { return link.session().family == PrinterFamily::Q470; }

  // What went wrong as the window shows it, or nothing.
  std::optional<std::string> failureShown() {
    for (const auto& line : window().log().lines()) {
      if (line.text.starts_with("Write failed")) return "write failed";
      if (line.text.starts_with("the printer hung up")) return "printer gone";
    }
    if (!messageBoxes.texts().empty()) return messageBoxes.texts().front();
    return std::nullopt;
  }

  // Hands the window what its receive worker hands it until `done`, a failure shows, or the
  // printer has been silent for the time-out. `done` is asked again after every hand-off; the
  // time it takes (a save of the pages) does not count as the printer's silence.
  std::optional<std::string> runUntil(const std::function<bool()>& done) {
    std::chrono::steady_clock::duration silent{};
    for (;;) {
      if (done()) return std::nullopt;
      if (auto failure = failureShown()) return failure;
      if (silent >= timeout_) return "no answer";
      const auto waiting = std::chrono::steady_clock::now();
      if (uiThread.runNext(1ms)) {
        silent = {};
      } else {
        silent += std::chrono::steady_clock::now() - waiting;
      }
    }
  }

  std::optional<std::string> search() {
    const std::string before(dialog().text(main_window::kModelNameLabel));
    timers.fire(SearchWorkflow::kSearchTimer);  // opens the device and asks who is there
    if (auto failure =
            runUntil([&] { return dialog().text(main_window::kModelNameLabel) != before; })) {
      return failure;
    }
    timers.fire(SearchWorkflow::kSearchTimer);
    timers.fire(SearchWorkflow::kSearchTimer);
    if (!window().search().printerOnline) return "not online";
    return std::nullopt;
  }

  // Searches, then hands over answers until the pages show what the printer holds (a Q470
  // printer's network settings are read when their tab is selected).
  std::optional<std::string> read(std::vector<std::string>& wrong) {
    if (auto failure = search()) return failure;
    if (q470() && !dialog().userSelectTab(main_window::kTabControl, kNetworkTab)) {
      return "no network tab";
    }
    return untilPrinterHolds([this] { return pagesDocument(); }, wrong);
  }

  // Reads, loads the document through the window's Load item and WRITEs it: a Q470 printer's
  // network settings on their tab, then its printing settings on theirs. Then hands over
  // answers until the printer holds what the pages held.
  std::optional<std::string> write(const Json& document, std::vector<std::string>& wrong) {
    if (auto failure = read(wrong); failure || !wrong.empty()) return failure;
    const std::filesystem::path file = folder_ / "load.json";
    std::ofstream(file) << settingsFileText(document);
    files_.answerWith(file.string());
    window().loadSettingsFromFile(files_);
    // The one message box a load that went well shows.
    const std::string loaded = "The settings of " + file.string() + " are shown.";
    if (messageBoxes.texts().size() == 1 && messageBoxes.texts()[0].starts_with(loaded)) {
      messageBoxes.clear();
    }
    if (auto failure = failureShown()) return failure;
    const std::optional<Json> written = pagesDocument();
    window().write();
    if (q470()) {
      dialog().userSelectTab(main_window::kTabControl, 0);
      window().write();
    }
    return untilPrinterHolds([&] { return written; }, wrong);
  }

  std::optional<std::string> printSettingPage() {
    if (auto failure = search()) return failure;
    if (q470()) {
      page(Page::Q470Printing).userClick(print_page::kPrintSettingPageButton);
    } else {
      page(Page::MenuSwitch).userClick(menu_page::kPrintSettingPageButton);
    }
    return runUntil([this] { return printerSaw(SimEventKind::SettingPagePrinted); });
  }

 private:
  // Hands over answers until the printer holds the settings of `expected` (none while the
  // window has not read them yet), a failure shows, or the printer is silent for the time-out.
  // Settings that still differ while the window shows nothing wrong are `wrong`, no failure.
  std::optional<std::string> untilPrinterHolds(const std::function<std::optional<Json>()>& expected,
                                               std::vector<std::string>& wrong) {
    bool compared = false;
    auto failure = runUntil([&] {
      const std::optional<Json> document = expected();
      if (!document) return false;
      compared = true;
      wrong.clear();
      const SettingsToWrite settings = settingsToWrite(*document);
      printer_.inspect([&](const SimulatedPrinter& sim) {
        for (const SettingDifference& difference :
             compareSettings(heldDocument(sim), settings).differences) {
          if (!windowLeavesAsHeld(difference, *document))
            wrong.push_back(differenceText(difference));
        }
      });
      return wrong.empty();
    });
    if (failure == "no answer" && compared) return std::nullopt;
    if (failure) wrong.clear();
    return failure;
  }

  Dialog& page(Page which) { return window().pages().page(which); }

  // The document the window's Save item writes of the pages, once the settings have been read.
  std::optional<Json> pagesDocument() {
    const std::filesystem::path file = folder_ / "pages.json";
    files_.answerWith(file.string());
    const std::size_t boxes = messageBoxes.texts().size();
    window().saveSettingsToFile(files_);
    if (messageBoxes.texts().size() != boxes) {
      messageBoxes.clear();  // not read yet
      return std::nullopt;
    }
    return readSettingsFile(file.string());
  }

  bool printerSaw(SimEventKind kind) const {
    bool seen = false;
    printer_.inspect([&](const SimulatedPrinter& sim) {
      for (const SimEvent& event : sim.events()) seen = seen || event.kind == kind;
    });
    return seen;
  }

  PtyPrinter& printer_;
  std::chrono::milliseconds timeout_;
  std::filesystem::path folder_;
  ScriptedFileDialogs files_;
};

}  // namespace

WindowOutcome runWindowOperation(WindowOperation operation, const std::string& devicePath,
                                 const PrinterModel& model, PtyPrinter& printer,
                                 const Json& document, std::chrono::milliseconds timeout,
                                 const std::filesystem::path& folder) {
  WindowOnBench window(devicePath, model, printer, timeout, folder);
  WindowOutcome outcome;
  std::optional<std::string> failure;
  switch (operation) {
    case WindowOperation::Search:
      failure = window.search();
      break;
    case WindowOperation::Read:
      failure = window.read(outcome.wrong);
      break;
    case WindowOperation::Write:
      failure = window.write(document, outcome.wrong);
      outcome.writeVerified = !failure && outcome.wrong.empty();
      break;
    case WindowOperation::PrintPage:
      failure = window.printSettingPage();
      break;
  }
  outcome.failure = failure.value_or("");
  return outcome;
}

}  // namespace z3mq
