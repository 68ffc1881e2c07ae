#pragma once

#include <vector>

#include "ui/dialog_observer.h"
#include "ui/dialog_template.h"

namespace z3mq {

// The changes that bring a renderer's new control of this kind up to date with the model, in the
// order to apply them. List items and rich text, which the changes do not carry, are the
// renderer's to fill in first.
std::vector<ControlChange> changesShowingState(ControlKind kind);

}  // namespace z3mq
