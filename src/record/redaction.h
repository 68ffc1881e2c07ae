#pragma once

#include "record/recording.h"

namespace z3mq {

// Replaces every secret text in what the printer sent by as many '*': the Wi-Fi password and
// the Bluetooth PIN code of a Q470 (its Wi-Fi and Bluetooth settings answers) and of a Z3M (its
// module information answer). A Q470 frame so changed gets the checksum its new bytes call for,
// when the one it came with held. Each read whose bytes changed is marked redacted; every other
// byte, where the reads were cut and every write stay as recorded.
void redactSecrets(Recording& recording);

}  // namespace z3mq
