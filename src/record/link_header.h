#pragma once

#include <string>

#include "link/link.h"
#include "record/recording.h"

namespace z3mq {

// The header of a recording made on this link: the program, the platform, and what the link's
// session knows of the device (its path, family, link kind, and USB ids when discovery found
// it). The printer's identity is the caller's to add.
RecordingHeader linkHeader(const Link& link, std::string program);

}  // namespace z3mq
