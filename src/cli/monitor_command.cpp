#include "cli/monitor_command.h"

#include <mutex>
#include <string>

#include "cli/printer_channel.h"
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
  PrinterChannel channel(*link, trace);
  channel.setAuxReportHandler(
      [&](const Message& message) { print(reportText(message), reportJson(message)); });
  const int opened = target != nullptr
                         ? link->openPath(target->path, target->family, target->linkKind)
                         : link->open();
  if (opened != 0) {
    notice("watching " + link->session().devicePath + " for reports");
  } else {
    for (const std::string& text : diagnostics) notice(text);
    notice("no printer open; device events only");
  }

  while (const auto arrived = events->next()) {
    for (const DeviceEvent& event : *arrived) print(eventText(event), eventJson(event));
  }
  link->close();
  return ExitCode::Ok;
}

}  // namespace z3mq
