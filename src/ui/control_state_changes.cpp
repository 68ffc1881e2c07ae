/*
 * Lists the model changes a renderer replays to bring a freshly created control of a given kind up
 * to date. Visibility and enabled state always come first, followed by the kind's own value: text,
 * text then check state, selection, address or tab items. Pictures and rich-text controls get only
 * the first two.
 */
#include "ui/control_state_changes.h"

namespace z3mq {

std::vector<ControlChange> changesShowingState(ControlKind kind) {
  std::vector<ControlChange> changes{ControlChange::Visibility, ControlChange::Enabled};
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::Edit:
      changes.push_back(ControlChange::Text);
      break;
    case ControlKind::CheckBox:
      changes.insert(changes.end(), {ControlChange::Text, ControlChange::Check});
      break;
    case ControlKind::DropDownList:
      changes.push_back(ControlChange::Selection);
      break;
    case ControlKind::Ipv4Address:
      changes.push_back(ControlChange::Address);
      break;
    case ControlKind::TabControl:
      changes.push_back(ControlChange::TabItems);
      break;
    case ControlKind::Picture:
    case ControlKind::RichText:
      break;
  }
  return changes;
}

}  // namespace z3mq
