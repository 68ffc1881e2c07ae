#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framed/codec/frame.h"
#include "settings/q470_document.h"

namespace z3mq {

// One answer of the read chain into the document it fills: identity texts (the capability code
// from the firmware text), printing settings, and the network groups the printer answered for.
// Other codes change nothing.
void applyQ470ReadAnswer(const FrameView& answer, Q470Document& document);

// WRITE's checks on the values, in the order the window makes them: Black Mark ranges, then the
// text lengths. The window's message of the first that fails, after the field's path in the
// document and its range, or nullopt. The checks guard what a person types: with `printer` (the
// document read from the printer now), a value the printer already holds is not checked.
std::optional<std::string> q470ValueCheckFailure(const Q470Document& document,
                                                 const Json* printer = nullptr);

// The network group that this printer's capability code writes but the document lacks
// ("network.WIFI Info: missing; this printer (USEW) has it"), or nullopt.
std::optional<std::string> missingQ470NetworkGroup(const Q470Document& document,
                                                   const std::string& capabilityCode);

// The network groups the document holds but this printer has no module for, and so no request
// carries ("network.WIFI Info: not written; this printer (USE) has no Wi-Fi module").
std::vector<std::string> q470GroupsNotWritten(const Q470Document& document,
                                              const std::string& capabilityCode);

}  // namespace z3mq
