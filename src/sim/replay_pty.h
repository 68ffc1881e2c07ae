#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "record/replay_script.h"

namespace z3mq {

// Plays a recorded printer on a fresh pseudo-terminal until the recording is played to its end
// and the host has let go of the device, the recorded printer goes away, or stopFd becomes
// readable (a signalfd for SIGINT and SIGTERM). Recorded gaps are scaled by speed (0: none).
// ready gets the device path before anything is served; differences and the verdict go to log.
// Returns whether the host's requests matched the recording all through it.
bool serveReplay(ReplayScript& script, double speed, int stopFd,
                 const std::function<void(const std::string&)>& ready, std::ostream& log);

}  // namespace z3mq
