/*
 * Waits for a printer whose path was not attached when the wait began, and compares the attached
 * list again after each device event.
 */
#include "cli/new_printer_wait.h"

#include <algorithm>
#include <set>
#include <string>

namespace z3mq {

std::optional<PrinterTarget> nextNewPrinter(DeviceEventWait& events,
                                            const AttachedPrinters& attached) {
  std::set<std::string> before;
  for (const PrinterTarget& target : attached()) before.insert(target.path);
  while (events.next()) {
    std::vector<PrinterTarget> now = attached();
    // Paths that have left are forgotten here, so a printer that comes back on a later event is
    // returned as new.
    std::erase_if(before, [&](const std::string& path) {
      return std::none_of(now.begin(), now.end(),
                          [&](const PrinterTarget& target) { return target.path == path; });
    });
    for (PrinterTarget& target : now) {
      if (!before.contains(target.path)) return std::move(target);
    }
  }
  return std::nullopt;
}

}  // namespace z3mq
