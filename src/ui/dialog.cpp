/*
 * Holds a dialog's controls in memory, keyed by id. Each setter finds the control with find, which
 * throws on an unknown id or wrong kind. It returns early when the value is unchanged, and
 * otherwise stores it and reports it to observers through changed(). Handlers run only through
 * notify(), which does nothing while notifications are suppressed or no handler is registered. The
 * user... entry points go through acceptingInput, so a hidden or disabled control, or a hidden
 * dialog, refuses them. Observer lists and handlers are copied before use, so callbacks may change
 * them.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <stdexcept>

#include "ui/list_item_order.h"

namespace z3mq {
namespace {

// UTF-16 units of a UTF-8 text: one per character, two for one beyond U+FFFF (a four-byte
// sequence).
std::size_t utf16Units(std::string_view utf8) {
  // Continuation bytes (10xxxxxx) are skipped, so each lead byte counts once, and a lead byte of
  // 0xF0 or above counts two. Example: "aé😀" gives 1 + 1 + 2 = 4 units.
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<std::uint8_t>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// An empty list makes find accept any kind.
constexpr std::initializer_list<ControlKind> kAnyKind{};
constexpr std::initializer_list<ControlKind> kTextKinds{ControlKind::Label, ControlKind::GroupBox,
                                                        ControlKind::PushButton,
                                                        ControlKind::CheckBox, ControlKind::Edit};

// Used only in error messages; "control" covers a value outside the enum.
const char* kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "label";
    case ControlKind::GroupBox:
      return "group box";
    case ControlKind::Picture:
      return "picture";
    case ControlKind::PushButton:
      return "push button";
    case ControlKind::CheckBox:
      return "check box";
    case ControlKind::DropDownList:
      return "drop-down list";
    case ControlKind::Edit:
      return "edit field";
    case ControlKind::Ipv4Address:
      return "IPv4 address field";
    case ControlKind::TabControl:
      return "tab control";
    case ControlKind::RichText:
      return "rich-text control";
  }
  return "control";
}

// on() uses this to refuse a handler for a kind that never raises the notification.
std::initializer_list<ControlKind> kindsNotifying(Notification notification) {
  static constexpr std::initializer_list<ControlKind> kEdit{ControlKind::Edit};
  static constexpr std::initializer_list<ControlKind> kList{ControlKind::DropDownList};
  static constexpr std::initializer_list<ControlKind> kClickable{ControlKind::PushButton,
                                                                 ControlKind::CheckBox};
  static constexpr std::initializer_list<ControlKind> kTab{ControlKind::TabControl};
  switch (notification) {
    case Notification::EditChanged:
      return kEdit;
    case Notification::SelectionChanged:
      return kList;
    case Notification::Clicked:
      return kClickable;
    case Notification::TabSelectionChanged:
      return kTab;
  }
  return kAnyKind;
}

bool inRange(int index, const std::vector<std::string>& items) {
  // Both -1 and size() are out of range.
  return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

}  // namespace

Dialog::Dialog(DialogTemplate layout) : layout_(std::move(layout)) {
  for (ControlTemplate& t : layout_.controls) {
    // Sorting happens in layout_ itself, so layout() and items() list the same order. Controls
    // with an id of zero or below stay only in the layout.
    if (t.kind == ControlKind::DropDownList && t.style.sorted) sortListItems(t.items);
    if (t.id <= 0) continue;
    const bool isTab = t.kind == ControlKind::TabControl;
    // A tab control with items starts with its first item current; a list starts with no
    // selection.
    Control control{.kind = t.kind,
                    .text = t.text,
                    .visible = !t.style.hidden,
                    .enabled = !t.style.disabled,
                    .items = t.items,
                    .selection = isTab && !t.items.empty() ? 0 : -1,
                    .address = t.address};
    // A duplicate id throws from the constructor, so no dialog exists with two controls sharing an
    // id.
    if (!controls_.emplace(t.id, std::move(control)).second) {
      throw std::logic_error("dialog " + std::to_string(id()) + " has control " +
                             std::to_string(t.id) + " twice");
    }
  }
}

const Dialog::Control& Dialog::find(int id, std::initializer_list<ControlKind> kinds) const {
  const auto it = controls_.find(id);
  if (it == controls_.end()) {
    throw std::logic_error("dialog " + std::to_string(this->id()) + " has no control " +
                           std::to_string(id));
  }
  if (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(), it->second.kind) == kinds.end()) {
    throw std::logic_error("control " + std::to_string(id) + " of dialog " +
                           std::to_string(this->id()) + " is a " + kindName(it->second.kind) +
                           ", which has no such operation");
  }
  return it->second;
}

Dialog::Control& Dialog::find(int id, std::initializer_list<ControlKind> kinds) {
  // Reuses the const lookup, so both overloads throw the same errors.
  return const_cast<Control&>(std::as_const(*this).find(id, kinds));
}

Dialog::Control* Dialog::acceptingInput(int id, std::initializer_list<ControlKind> kinds) {
  Control& control = find(id, kinds);
  // Hidden, disabled or dialog-hidden controls give null rather than throwing, but an unknown id
  // or wrong kind still throws.
  return visible_ && control.visible && control.enabled ? &control : nullptr;
}

void Dialog::changed(int id, ControlChange change) {
  // A copy: an observer may remove itself while it is told.
  for (DialogObserver* observer : std::vector(observers_))
    observer->controlChanged(*this, id, change);
}

void Dialog::notify(int id, Notification notification) {
  // Suppression silences handlers only; changed() still reaches observers.
  if (suppressed_ > 0) return;
  const auto it = handlers_.find({id, notification});
  if (it == handlers_.end()) return;
  // A copy: the handler may register handlers while it runs.
  const Handler handler = it->second;
  handler();
}

ControlKind Dialog::kind(int id) const {
  return find(id, kAnyKind).kind;
}

void Dialog::showDialog(bool visible) {
  // Unchanged visibility tells no observer.
  if (visible_ == visible) return;
  visible_ = visible;
  for (DialogObserver* observer : std::vector(observers_)) observer->dialogVisibilityChanged(*this);
}

void Dialog::show(int id, bool visible) {
  Control& control = find(id, kAnyKind);
  if (control.visible == visible) return;
  control.visible = visible;
  changed(id, ControlChange::Visibility);
}

bool Dialog::isVisible(int id) const {
  return find(id, kAnyKind).visible;
}

void Dialog::enable(int id, bool enabled) {
  Control& control = find(id, kAnyKind);
  if (control.enabled == enabled) return;
  control.enabled = enabled;
  changed(id, ControlChange::Enabled);
}

bool Dialog::isEnabled(int id) const {
  return find(id, kAnyKind).enabled;
}

void Dialog::focus(int id) {
  // Called only to throw on an unknown id. Only the newly focused control is reported; the
  // previously focused one hears nothing.
  find(id, kAnyKind);
  if (focused_ == id) return;
  focused_ = id;
  changed(id, ControlChange::Focus);
}

void Dialog::selectAllText(int id) {
  Control& edit = find(id, {ControlKind::Edit});
  // assignText clears this flag whenever the text really changes.
  if (edit.allTextSelected) return;
  edit.allTextSelected = true;
  changed(id, ControlChange::TextSelection);
}

bool Dialog::isAllTextSelected(int id) const {
  return find(id, {ControlKind::Edit}).allTextSelected;
}

void Dialog::assignText(int id, Control& control, std::string_view text) {
  // Observers hear Text only when the text differs. An edit field notifies EditChanged either way,
  // and other text kinds never notify.
  if (control.text != text) {
    control.text = text;
    control.allTextSelected = false;
    changed(id, ControlChange::Text);
  }
  if (control.kind == ControlKind::Edit) notify(id, Notification::EditChanged);
}

void Dialog::setText(int id, std::string_view text) {
  assignText(id, find(id, kTextKinds), text);
}

void Dialog::setInt(int id, int value) {
  // E.g. -5 becomes "-5".
  setText(id, std::to_string(value));
}

const std::string& Dialog::text(int id) const {
  return find(id, kTextKinds).text;
}

void Dialog::assignSelection(int id, Control& control, int index, ControlChange change) {
  if (control.selection == index) return;
  control.selection = index;
  changed(id, change);
}

void Dialog::select(int id, int index) {
  Control& list = find(id, {ControlKind::DropDownList});
  // An index outside the items clears the selection, e.g. index 3 of a three-item list gives -1.
  assignSelection(id, list, inRange(index, list.items) ? index : -1, ControlChange::Selection);
}

int Dialog::selection(int id) const {
  return find(id, {ControlKind::DropDownList}).selection;
}

const std::vector<std::string>& Dialog::items(int id) const {
  return find(id, {ControlKind::DropDownList, ControlKind::TabControl}).items;
}

void Dialog::setChecked(int id, bool checked) {
  Control& box = find(id, {ControlKind::CheckBox});
  if (box.checked == checked) return;
  box.checked = checked;
  changed(id, ControlChange::Check);
}

bool Dialog::isChecked(int id) const {
  return find(id, {ControlKind::CheckBox}).checked;
}

void Dialog::setAddress(int id, std::uint32_t address) {
  Control& field = find(id, {ControlKind::Ipv4Address});
  if (field.address == address) return;
  field.address = address;
  changed(id, ControlChange::Address);
}

std::uint32_t Dialog::address(int id) const {
  return find(id, {ControlKind::Ipv4Address}).address;
}

int Dialog::insertTabItem(int id, int index, std::string_view text) {
  Control& tabs = find(id, {ControlKind::TabControl});
  // A negative index inserts nothing and sends no events.
  if (index < 0) return -1;
  const int at = std::min(index, static_cast<int>(tabs.items.size()));
  tabs.items.emplace(tabs.items.begin() + at, text);
  // E.g. items A,B,C with B current (1): inserting at 1 gives at=1 ≤ 1, so current becomes 2 and
  // is still B. Appending at 5 gives at=3, so current stays 1. With no items, the new one becomes
  // current (0). TabItems goes out before CurrentTab so observers see the items first.
  const int current = tabs.selection < 0 ? 0 : tabs.selection + (at <= tabs.selection ? 1 : 0);
  changed(id, ControlChange::TabItems);
  assignSelection(id, tabs, current, ControlChange::CurrentTab);
  return at;
}

void Dialog::deleteTabItem(int id, int index) {
  Control& tabs = find(id, {ControlKind::TabControl});
  if (!inRange(index, tabs.items)) return;
  tabs.items.erase(tabs.items.begin() + index);
  const int last = static_cast<int>(tabs.items.size()) - 1;
  // E.g. A,B,C with C current (2): deleting 0 gives 1, still C. Deleting 2 gives min(2, 1)=1, the
  // new last item. Deleting the only item gives min(0, -1)=-1, no current.
  const int current = index < tabs.selection ? tabs.selection - 1 : std::min(tabs.selection, last);
  changed(id, ControlChange::TabItems);
  assignSelection(id, tabs, current, ControlChange::CurrentTab);
}

int Dialog::tabCount(int id) const {
  return static_cast<int>(find(id, {ControlKind::TabControl}).items.size());
}

int Dialog::currentTab(int id) const {
  return find(id, {ControlKind::TabControl}).selection;
}

void Dialog::setCurrentTab(int id, int index) {
  Control& tabs = find(id, {ControlKind::TabControl});
  // An out-of-range index is ignored and sends no event.
  if (inRange(index, tabs.items)) assignSelection(id, tabs, index, ControlChange::CurrentTab);
}

void Dialog::appendRichText(int id, int colour, std::string_view text) {
  std::vector<ColouredText>& pieces = find(id, {ControlKind::RichText}).richText;
  pieces.push_back({colour, std::string(text)});
  std::size_t units = 0;
  for (const ColouredText& piece : pieces) units += utf16Units(piece.text);
  std::size_t dropped = 0;
  // The oldest pieces go first, but never the newest (dropped+1 < size), so one piece over the
  // limit is kept whole. E.g. pieces of 30000 and 5000 units total 35000, so the first piece is
  // dropped.
  while (units > kRichTextLimit && dropped + 1 < pieces.size()) {
    units -= utf16Units(pieces[dropped++].text);
  }
  pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(dropped));
  changed(id, ControlChange::RichText);
}

const std::vector<ColouredText>& Dialog::richText(int id) const {
  return find(id, {ControlKind::RichText}).richText;
}

void Dialog::on(int id, Notification notification, Handler handler) {
  // The control must exist and be a kind that raises this notification, or this throws.
  find(id, kindsNotifying(notification));
  // A second handler for the same control and notification throws rather than replacing the first.
  if (!handlers_.emplace(std::pair{id, notification}, std::move(handler)).second) {
    throw std::logic_error("control " + std::to_string(id) + " of dialog " +
                           std::to_string(this->id()) + " has this handler already");
  }
}

bool Dialog::userSetText(int id, std::string_view text) {
  Control* edit = acceptingInput(id, {ControlKind::Edit});
  if (edit == nullptr) return false;
  assignText(id, *edit, text);
  return true;
}

bool Dialog::userSelect(int id, int index) {
  Control* list = acceptingInput(id, {ControlKind::DropDownList});
  if (list == nullptr) return false;
  // EditChanged aside, this is the one place a handler hears of a selection. It is notified even
  // when the selection is unchanged, or cleared by an out-of-range index.
  assignSelection(id, *list, inRange(index, list->items) ? index : -1, ControlChange::Selection);
  notify(id, Notification::SelectionChanged);
  return true;
}

bool Dialog::userClick(int id) {
  Control* control = acceptingInput(id, {ControlKind::PushButton, ControlKind::CheckBox});
  if (control == nullptr) return false;
  if (control->kind == ControlKind::CheckBox) {
    // A user click toggles the box and always reports Check, then Clicked; setChecked notifies no
    // handler.
    control->checked = !control->checked;
    changed(id, ControlChange::Check);
  }
  notify(id, Notification::Clicked);
  return true;
}

bool Dialog::userSelectTab(int id, int index) {
  Control* tabs = acceptingInput(id, {ControlKind::TabControl});
  // Returns false and sends nothing for an out-of-range index or the current item.
  if (tabs == nullptr || !inRange(index, tabs->items) || index == tabs->selection) return false;
  assignSelection(id, *tabs, index, ControlChange::CurrentTab);
  notify(id, Notification::TabSelectionChanged);
  return true;
}

bool Dialog::userSetAddress(int id, std::uint32_t address) {
  if (acceptingInput(id, {ControlKind::Ipv4Address}) == nullptr) return false;
  // Goes through setAddress, so no handler hears it and an unchanged address tells no observer.
  setAddress(id, address);
  return true;
}

void Dialog::addObserver(DialogObserver& observer) {
  // An observer added twice is told twice; removeObserver erases every copy.
  observers_.push_back(&observer);
}

void Dialog::removeObserver(DialogObserver& observer) {
  std::erase(observers_, &observer);
}

}  // namespace z3mq
