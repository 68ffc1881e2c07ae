/*
 * Writes a failure to err every time and, with json, also as a JSON object on out, adding "device"
 * only when a device is named.
 */
#include "cli/error_report.h"

#include <ostream>

#include "cli/json_fields.h"

namespace z3mq {

void reportError(const std::string& message, ExitCode code, const std::string& device, bool json,
                 std::ostream& out, std::ostream& err) {
  err << "z3mq: " << (device.empty() ? "" : device + ": ") << message << std::endl;
  if (!json) return;
  Json report{{"error", message}, {"exitCode", static_cast<int>(code)}};
  if (!device.empty()) report["device"] = device;
  out << report.dump(2) << std::endl;
}

}  // namespace z3mq
