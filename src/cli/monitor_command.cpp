#include "cli/monitor_command.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "cli/trace.h"
#include "link/aux_report.h"
#include "link/device_event_wait.h"
#include "link/device_link.h"

namespace z3mq {
namespace {

Json eventJson(const DeviceEvent& event) {
  return Json{{"event", event.code == device_event::kArrival ? "arrival" : "removal"},
              {"interface", event.interfaceName.value_or("")}};
}

std::string eventText(const DeviceEvent& event) {
  return (event.code == device_event::kArrival ? "arrival " : "removal ") +
         event.interfaceName.value_or("");
}

Json reportJson(const Message& message) {
  const auto report = parseAuxReport(message.bytes);
  if (!report) return Json{{"event", "report"}, {"valid", false}};
  return Json{{"event", "report"},
              {"valid", true},
              {"hSize", report->hSize},
              {"vSize", report->vSize},
              {"otherInfo", report->otherInfo},
              {"errorInfo", report->errorInfo}};
}

// The report's fields as the activity log shows them, without the notice line before them.
std::string reportText(const Message& message) {
  std::string line = auxReportLogLines(message.bytes).back();
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return "report " + line;
}

bool anyArrival(const std::vector<DeviceEvent>& events) {
  return std::any_of(events.begin(), events.end(),
                     [](const DeviceEvent& event) { return event.code == device_event::kArrival; });
}

// The monitor's side of the link: reports are printed as they come, and a hang-up is told at
// once and remembered, so that the dead node is let go (a node held open keeps its name, and the
// printer would come back under another) and the printer is opened again when it is back.
class MonitorSink final : public MessageSink {
 public:
  MonitorSink(Trace* trace, std::function<void(const Message&)> report,
              std::function<void(std::string_view)> gone)
      : trace_(trace), report_(std::move(report)), gone_(std::move(gone)) {}

  void onMessage(const Message& message) override {
    if (trace_ != nullptr) trace_->received(message);
    if (message.kind == MessageKind::AuxReport) report_(message);
  }
  void onReceiveEnded(std::string_view text) override {
    hungUp_ = true;
    gone_(text);
  }
  // Whether the printer hung up since the link was last opened.
  bool hungUp() const { return hungUp_; }
  void opening() { hungUp_ = false; }

 private:
  Trace* const trace_;
  const std::function<void(const Message&)> report_;
  const std::function<void(std::string_view)> gone_;
  std::atomic<bool> hungUp_ = false;
};

}  // namespace

ExitCode runMonitor(const PrinterTarget* target, bool json, Trace* trace, std::ostream& out,
                    std::ostream& err) {
  std::mutex outMutex;
  const auto print = [&](const std::string& text, const Json& value) {
    std::lock_guard lock(outMutex);
    out << (json ? value.dump() : text) << std::endl;
  };

  // What the monitor says about itself: with --json one object a line like the events, so that
  // a reader of standard output sees everything in one format.
  const auto notice = [&](const std::string& text) {
    if (json) {
      print(text, Json{{"event", "notice"}, {"text", text}});
    } else {
      std::lock_guard lock(outMutex);
      err << "z3mq: " << text << std::endl;
    }
  };

  const std::unique_ptr<DeviceEventWait> events = makeDeviceEventWait();
  if (const std::string_view reason = events->notWatchingReason(); !reason.empty()) {
    notice(std::string(reason) + "; no device events");
  }

  std::vector<std::string> diagnostics;
  const std::unique_ptr<DeviceLink> link =
      makeDeviceLink([&diagnostics](std::string_view text) { diagnostics.emplace_back(text); });
  MonitorSink sink(
      trace, [&](const Message& message) { print(reportText(message), reportJson(message)); },
      [&](std::string_view) {
        notice("the printer went away (" + link->session().devicePath +
               "); watching again when it is back");
      });
  link->setMessageSink(&sink);
  const auto open = [&] {
    diagnostics.clear();
    sink.opening();
    const int opened = target != nullptr
                           ? link->openPath(target->path, target->family, target->linkKind)
                           : link->open();
    if (opened != 0) notice("watching " + link->session().devicePath + " for reports");
    return opened != 0;
  };
  if (!open()) {
    for (const std::string& text : diagnostics) notice(text);
    notice("no printer open; device events only");
  }

  while (const auto arrived = events->next()) {
    for (const DeviceEvent& event : *arrived) print(eventText(event), eventJson(event));
    if (sink.hungUp() && link->session().opened) link->close();
    if (!link->session().opened && anyArrival(*arrived)) open();
  }
  link->close();
  return ExitCode::Ok;
}

}  // namespace z3mq
