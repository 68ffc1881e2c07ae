#include "cli/every_printer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "cli/printer_recording.h"
#include "cli/report_output.h"
#include "link/interruption.h"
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
                         const PrinterCommand& command, std::unique_ptr<FieldRecording> recording) {
  try {
    return runOnPrinter(&target, settings, command, std::move(recording));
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

  // An interrupt stops each printer before its next request or wait, as in a run on one
  // printer: each report then says where it stopped, and every recording and the trace are put
  // in place before the program ends with Interrupted.
  ExitCode run(const RunSettings& settings, const PrinterCommand& command,
               std::vector<std::unique_ptr<FieldRecording>> recordings) {
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      threads.emplace_back([this, i, &settings, &command, &recordings] {
        RunSettings mine = settings;
        mine.progress = &rows_[i];
        board_.step(i, "opening");
        PrinterReport report = guardedRun(targets_[i], mine, command, std::move(recordings[i]));
        const std::string last = finalStep(report);
        {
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
      changed_.wait(lock, [&] { return reports_[next].has_value(); });
      const PrinterReport report = *reports_[next];
      lock.unlock();
      if (first == ExitCode::Ok) first = report.code;
      board_.print([&] {
        output_.add(report);
        sayWhereRecorded(report);
      });
    }
    for (std::thread& thread : threads) thread.join();
    board_.print([&] { output_.close(); });
    return interruptRequested() ? ExitCode::Interrupted : first;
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

  const std::vector<PrinterTarget> targets_;
  ProgressBoard board_;
  std::deque<ProgressBoard::Row> rows_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<PrinterReport>> reports_;
  ReportStream output_;
};

}  // namespace

ExitCode runOnEveryPrinter(std::vector<PrinterTarget> targets, const RunSettings& settings,
                           const PrinterCommand& command, bool json, ProgressBoard::View view) {
  std::sort(targets.begin(), targets.end(), [](const PrinterTarget& a, const PrinterTarget& b) {
    return pathBefore(a.path, b.path);
  });
  // Interrupts are taken before the first printer opens: one that comes early stops them too.
  takeInterruptsBetweenRequests();
  // Every recording's file is claimed before any printer hears a byte: one that cannot be had
  // stops the whole run.
  std::vector<std::unique_ptr<FieldRecording>> recordings(targets.size());
  for (std::size_t i = 0; settings.record != nullptr && i < targets.size(); ++i) {
    recordings[i] = startRecording(*settings.record, targets[i].path);
  }
  return EveryPrinterRun(std::move(targets), json, view)
      .run(settings, command, std::move(recordings));
}

}  // namespace z3mq
