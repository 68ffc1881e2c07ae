#pragma once

#include "link/connection_doctor.h"
#include "link/win32/doctor/device_census.h"

namespace z3mq {

// Looks at each of the known printers as Windows knows them: attached or only remembered (a
// phantom), the driver service bound to it, Device Manager's problem code, its COM port, whether
// another program holds it, and last (when `probe` is given) opening it and asking its identity.
ConnectionReport diagnoseConnections(DeviceCensus& census, const Prober& probe);

}  // namespace z3mq
