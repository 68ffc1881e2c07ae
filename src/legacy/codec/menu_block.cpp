/*
 * Converts between the nine menu bytes and the page's selections, driven by the kMenuListFields
 * table and the eight Byte 8 check boxes. encodeMenuBlock ORs each list's index, or for Byte 0 the
 * code page number, into its bits. decodeMenuBlock masks the same bits back out and maps them to
 * list items. menuBlockToWrite starts from the encoding and copies from `base` the fields of
 * unselected lists and every bit that no control covers. Check box 1080 + n is bit 7 - n of Byte
 * 8.
 */
#include "legacy/codec/menu_block.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace z3mq {

namespace {

// The position found here indexes MenuSelections::lists, which follows the table's order.
std::size_t listPosition(int listId) {
  const auto it = std::find_if(kMenuListFields.begin(), kMenuListFields.end(),
                               [listId](const MenuListField& f) { return f.controlId == listId; });
  if (it == kMenuListFields.end()) {
    throw std::out_of_range("control " + std::to_string(listId) + " is no menu list");
  }
  return static_cast<std::size_t>(it - kMenuListFields.begin());
}

std::size_t checkPosition(int checkId) {
  if (checkId < kFirstMenuCheckId ||
      checkId >= kFirstMenuCheckId + static_cast<int>(kMenuCheckCount)) {
    throw std::out_of_range("control " + std::to_string(checkId) + " is no menu check box");
  }
  return static_cast<std::size_t>(checkId - kFirstMenuCheckId);
}

// Check box at `position` (1080 + position) holds this bit of Byte 8.
std::uint8_t checkMask(std::size_t position) {
  // Position 0 (1080) gives 0x80 and position 7 (1087) gives 0x01.
  return static_cast<std::uint8_t>(0x80 >> position);
}

bool hasItem(const MenuListField& field, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < field.items.size();
}

int codePageIndex(int number) {
  const auto it =
      std::find_if(menu::kCodePages.begin(), menu::kCodePages.end(),
                   [number](const menu::CodePage& page) { return page.number == number; });
  // Returns the position in kCodePages, not the page number: number 15 gives index 6, and number
  // 6, which the table lacks, gives kNoSelection.
  return it == menu::kCodePages.end() ? kNoSelection
                                      : static_cast<int>(it - menu::kCodePages.begin());
}

std::uint8_t fieldMask(const MenuListField& field) {
  // For example, width 3 at shift 5 gives 0x07 << 5 = 0xE0, and the code page field (width 8,
  // shift 0) gives 0xFF.
  return static_cast<std::uint8_t>(((1U << field.width) - 1) << field.shift);
}

}  // namespace

int& MenuSelections::selection(int listId) {
  return lists[listPosition(listId)];
}
int MenuSelections::selection(int listId) const {
  return lists[listPosition(listId)];
}
bool& MenuSelections::checked(int checkId) {
  return checks[checkPosition(checkId)];
}
bool MenuSelections::checked(int checkId) const {
  return checks[checkPosition(checkId)];
}

MenuSelections defaultMenuSelections() {
  MenuSelections selections;
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    selections.lists[i] = kMenuListFields[i].defaultIndex;
  }
  return selections;
}

MenuEncoding encodeMenuBlock(const MenuSelections& selections) {
  MenuEncoding encoding;
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    const MenuListField& field = kMenuListFields[i];
    int index = selections.lists[i];
    // An index outside the list is logged by id and encoded as item 0, so an out-of-range value
    // cannot reach the neighbouring bits; for the code page list item 0 is page number 0.
    if (!hasItem(field, index)) {
      encoding.unselectedListIds.push_back(field.controlId);
      index = 0;
    }
    // Byte 0 stores the page number, not the list index: index 7 is written as 16.
    const unsigned value = field.controlId == kCodePageListId
                               ? menu::kCodePages[static_cast<std::size_t>(index)].number
                               : static_cast<unsigned>(index);
    // The block starts zeroed, so OR places the value; hasItem above keeps it within the field's
    // width, e.g. character set index 17 << 3 = 0x88.
    encoding.block[field.byte] |= static_cast<std::uint8_t>(value << field.shift);
  }
  for (std::size_t i = 0; i < kMenuCheckCount; ++i) {
    if (selections.checks[i]) encoding.block[kMenuCheckByte] |= checkMask(i);
  }
  return encoding;
}

int menuFieldValue(const MenuBlock& block, const MenuListField& field) {
  // For example, Byte 3 = 0x6B with print density (shift 5, width 3): 0x6B & 0xE0 = 0x60, shifted
  // down gives 3.
  return (block[field.byte] & fieldMask(field)) >> field.shift;
}

int menuItemOfValue(const MenuListField& field, int value) {
  if (field.controlId == kCodePageListId) return codePageIndex(value);
  // A field can hold values its list lacks, e.g. parity's 2 bits can hold 3 but the list has three
  // items, so 3 gives kNoSelection.
  return hasItem(field, value) ? value : kNoSelection;
}

MenuBlock coveredMenuBits() {
  MenuBlock covered{};
  for (const MenuListField& field : kMenuListFields) covered[field.byte] |= fieldMask(field);
  for (std::size_t i = 0; i < kMenuCheckCount; ++i) covered[kMenuCheckByte] |= checkMask(i);
  return covered;
}

MenuBlock menuBlockToWrite(const MenuSelections& selections, const MenuBlock& base) {
  MenuBlock block = encodeMenuBlock(selections).block;
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    const MenuListField& field = kMenuListFields[i];
    if (hasItem(field, selections.lists[i])) continue;
    // The field is cleared of the 0 that encodeMenuBlock wrote for the unselected list, then takes
    // the printer's bits from `base`.
    block[field.byte] = static_cast<std::uint8_t>((block[field.byte] & ~fieldMask(field)) |
                                                  (base[field.byte] & fieldMask(field)));
  }
  const MenuBlock covered = coveredMenuBits();
  for (std::size_t byte = 0; byte < block.size(); ++byte) {
    // For example, Byte 2's lists cover 0x01, 0x02, 0x10 and 0xC0 (0xD3), so bits 0x2C come from
    // `base`; Byte 8 is fully covered by the check boxes.
    block[byte] = static_cast<std::uint8_t>(block[byte] | (base[byte] & ~covered[byte]));
  }
  return block;
}

MenuSelections decodeMenuBlock(const MenuBlock& block) {
  MenuSelections selections;
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    const MenuListField& field = kMenuListFields[i];
    const int item = menuItemOfValue(field, menuFieldValue(block, field));
    // The page shows the first code page for a page number it does not know.
    selections.lists[i] = item == kNoSelection && field.controlId == kCodePageListId ? 0 : item;
  }
  for (std::size_t i = 0; i < kMenuCheckCount; ++i) {
    selections.checks[i] = (block[kMenuCheckByte] & checkMask(i)) != 0;
  }
  return selections;
}

}  // namespace z3mq
