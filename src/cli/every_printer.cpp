#include "cli/every_printer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "cli/report_output.h"
#include "link/interrupt_watch.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

// "/dev/ttyACM2" before "/dev/ttyACM10": numbers in paths compare as numbers.
bool pathBefore(const std::string& a, const std::string& b) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const std::size_t iEnd = std::find_if_not(a.begin() + i, a.end(), isDigit) - a.begin();
      const std::size_t jEnd = std::find_if_not(b.begin() + j, b.end(), isDigit) - b.begin();
      const std::string_view x = std::string_view(a).substr(i, iEnd - i);
      const std::string_view y = std::string_view(b).substr(j, jEnd - j);
      const auto trimmed = [](std::string_view n) {
        return n.substr(std::min(n.find_first_not_of('0'), n.size()));
      };
      const std::string_view tx = trimmed(x);
      const std::string_view ty = trimmed(y);
      if (tx.size() != ty.size()) return tx.size() < ty.size();
      if (tx != ty) return tx < ty;
      i = iEnd;
      j = jEnd;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

// The reports on standard output: text blocks headed by the device, or the entries of one JSON
// list, each written whole and flushed as it comes.
class ReportStream {
 public:
  explicit ReportStream(bool json) : json_(json) {
    if (json_) std::cout << '[' << std::flush;
  }

  void add(const PrinterReport& report) {
    if (!json_) {
      std::cout << "== " << report.devicePath << std::endl;
      printReport(report, false);
      return;
    }
    std::istringstream lines(reportJson(report).dump(2));
    std::string entry;
    for (std::string line; std::getline(lines, line);) entry += "\n  " + line;
    std::cout << (first_ ? "" : ",") << entry << std::flush;
    first_ = false;
  }

  void close() {
    if (json_) std::cout << "\n]" << std::endl;
  }

 private:
  const bool json_;
  bool first_ = true;
};

// Nothing a printer's command throws may end the run of the others.
PrinterReport guardedRun(const PrinterTarget& target, const RunSettings& settings,
                         const PrinterCommand& command) {
  try {
    return runOnPrinter(&target, settings, command);
  } catch (const std::exception& error) {
    PrinterReport report;
    report.devicePath = target.path;
    report.code = ExitCode::BadInput;
    report.error = error.what();
    return report;
  }
}

std::string finalStep(const PrinterReport& report) {
  if (report.code == ExitCode::Ok) return "done";
  return "failed (exit code " + std::to_string(static_cast<int>(report.code)) + ")";
}

class EveryPrinterRun {
 public:
  EveryPrinterRun(std::vector<PrinterTarget> targets, bool json, ProgressBoard::View view)
      : targets_(std::move(targets)),
        board_(std::cerr, view, devicesOf(targets_), familiesOf(targets_)),
        reports_(targets_.size()),
        output_(json) {
    for (std::size_t i = 0; i < targets_.size(); ++i) rows_.emplace_back(board_, i);
  }

  ExitCode run(const RunSettings& settings, const PrinterCommand& command) {
    const auto watch = watchForInterrupt([this] {
      std::lock_guard lock(mutex_);
      interrupted_ = true;
      changed_.notify_all();
    });
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      threads.emplace_back([this, i, &settings, &command] {
        RunSettings mine = settings;
        mine.progress = &rows_[i];
        board_.step(i, "opening");
        PrinterReport report = guardedRun(targets_[i], mine, command);
        const std::string last = finalStep(report);
        {
          // Kept before it is shown as done: an interrupt from then on still reports it.
          std::lock_guard lock(mutex_);
          reports_[i] = std::move(report);
          changed_.notify_all();
        }
        board_.step(i, last);
      });
    }
    ExitCode first = ExitCode::Ok;
    for (std::size_t next = 0; next < targets_.size(); ++next) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return interrupted_ || reports_[next].has_value(); });
      if (!reports_[next]) endInterrupted(lock, next);
      const PrinterReport report = *reports_[next];
      lock.unlock();
      if (first == ExitCode::Ok) first = report.code;
      board_.print([&] { output_.add(report); });
    }
    for (std::thread& thread : threads) thread.join();
    board_.print([&] { output_.close(); });
    return first;
  }

 private:
  static std::vector<std::string> devicesOf(const std::vector<PrinterTarget>& targets) {
    std::vector<std::string> devices;
    for (const PrinterTarget& target : targets) devices.push_back(target.path);
    return devices;
  }

  static std::vector<std::string> familiesOf(const std::vector<PrinterTarget>& targets) {
    std::vector<std::string> families;
    for (const PrinterTarget& target : targets) families.push_back(familyName(target.family));
    return families;
  }

  // The reports of the printers already done, the others as interrupted where they were, the
  // list closed; then the program ends, leaving the printers' threads where they are, as Ctrl-C
  // would have.
  [[noreturn]] void endInterrupted(std::unique_lock<std::mutex>& lock, std::size_t next) {
    std::vector<PrinterReport> reports;
    for (std::size_t i = next; i < targets_.size(); ++i) {
      if (reports_[i]) {
        reports.push_back(*reports_[i]);
        continue;
      }
      PrinterReport report;
      report.devicePath = targets_[i].path;
      report.code = ExitCode::Interrupted;
      report.error = "interrupted while " + board_.currentStep(i);
      reports.push_back(std::move(report));
    }
    lock.unlock();
    board_.print([&] {
      for (const PrinterReport& report : reports) output_.add(report);
      output_.close();
    });
    std::cerr << std::flush;
    std::_Exit(static_cast<int>(ExitCode::Interrupted));
  }

  const std::vector<PrinterTarget> targets_;
  ProgressBoard board_;
  std::deque<ProgressBoard::Row> rows_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<PrinterReport>> reports_;
  bool interrupted_ = false;
  ReportStream output_;
};

}  // namespace

ExitCode runOnEveryPrinter(std::vector<PrinterTarget> targets, const RunSettings& settings,
                           const PrinterCommand& command, bool json, ProgressBoard::View view) {
  std::sort(targets.begin(), targets.end(), [](const PrinterTarget& a, const PrinterTarget& b) {
    return pathBefore(a.path, b.path);
  });
  return EveryPrinterRun(std::move(targets), json, view).run(settings, command);
}

}  // namespace z3mq
