#pragma once

#include <optional>

#include "legacy/codec/information.h"
#include "legacy/codec/menu_block.h"
#include "settings/json_fields.h"

namespace z3mq {

// A Z3M settings document: the identity, the selections of the menu page and, when known, the
// menu block as the printer holds it, with the bits no control covers and values no list has.
struct Z3mDocument {
  PrinterInformation identity;
  MenuSelections menu;
  std::optional<MenuBlock> block = std::nullopt;
};

// The menu of a document, ready to be written: a list holding a number (a value its list has no
// item for) has no selection and takes its bits from `block`.
struct Z3mMenuToWrite {
  MenuSelections selections;
  std::optional<MenuBlock> block;  // the document's "Raw bytes" with its selections applied
};

Json z3mIdentityJson(const PrinterInformation& identity);

// {"family": "z3m", "identity": ..., "menu": {"Byte 0": {"Codepage": "Page 0 PC437"}, ...,
// "Byte 8": {"1080": false, ...}, "Raw bytes": "00 07 ..."}}: each list under its menu byte and
// label, check boxes by id. With a block, the lists show the block with the selections applied
// (menuBlockToWrite), a value without an item as its number, and "Raw bytes" holds that block.
Json z3mDocumentJson(const Z3mDocument& document);

// Reads the menu of a document that z3mDocumentJson produced; every list needs one of its items,
// or the number its "Raw bytes" hold. Throws DocumentError naming the first bad field.
Z3mMenuToWrite z3mMenuFromJson(const Json& document);

// The block a client write sends: the document's menu over its own raw bytes when it has them,
// else over the printer's block, so that no bit the document does not set is changed.
MenuBlock z3mBlockToWrite(const Z3mMenuToWrite& menu, const MenuBlock& printerBlock);

// The "Raw bytes" of a Z3M document, or nullopt when it has none.
std::optional<MenuBlock> z3mRawBlock(const Json& document);

}  // namespace z3mq
