#pragma once

#include <string>

#include "link/connection_advisor.h"
#include "link/connection_doctor.h"
#include "link/connection_findings.h"
#include "link/linux/doctor/doctor_environment.h"

namespace z3mq {

// Looks at each of the known printers: its USB device and drivers, its node and who may open it,
// our udev rule, the processes holding the node, ModemManager, and last (when `probe` is given)
// opening it and asking its identity.
ConnectionReport diagnoseConnections(const DoctorEnvironment& environment, const Prober& probe);

// The doctor's checks without the probe, for a window that has just failed to open a printer.
class LinuxConnectionAdvisor final : public ConnectionAdvisor {
 public:
  explicit LinuxConnectionAdvisor(DoctorEnvironment environment = DoctorEnvironment::system())
      : environment_(std::move(environment)) {}

  std::optional<Finding> adviceForUnopenedPrinter() override;

 private:
  DoctorEnvironment environment_;
};

}  // namespace z3mq
