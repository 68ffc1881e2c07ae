// The two commands whose platform side exists only on Linux so far (the connection doctor and
// waiting for the next printer); the Windows build says so instead of doing nothing.
#include <ostream>

#include "cli/arrival_wait.h"
#include "cli/doctor_command.h"

namespace z3mq {

ExitCode runDoctor(const PrinterTarget*, bool, std::chrono::milliseconds, std::chrono::milliseconds,
                   std::ostream&) {
  throw CliError(ExitCode::BadInput, "doctor is not available in z3mq.exe yet");
}

std::optional<PrinterTarget> waitForNewPrinter(std::ostream&) {
  throw CliError(ExitCode::BadInput, "--wait is not available in z3mq.exe yet");
}

}  // namespace z3mq
