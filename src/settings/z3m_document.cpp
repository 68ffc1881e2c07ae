/*
 * Converts Z3M menu settings between selections plus block and the JSON document, in both
 * directions. z3mDocumentJson puts each list under its "Byte N" group and label, the check boxes
 * under the check byte by id, and the block in hex when one is known. z3mMenuFromJson reads the
 * same layout back, taking a bare number for a list only when it matches the raw bytes. Both
 * directions pass through menuBlockToWrite, so the lists shown and the raw bytes agree, and bits
 * no control covers keep what the block held.
 */
#include "settings/z3m_document.h"

#include <cctype>
#include <string>

#include "legacy/codec/menu_items.h"
#include "settings/document_error.h"

namespace z3mq {
namespace {

// The byte is promoted to int, so 0 gives "Byte 0" and not a character.
std::string byteKey(std::uint8_t byte) {
  return "Byte " + std::to_string(byte);
}

// The code page list has no label of its own; its group box names it.
std::string_view labelOf(const MenuListField& field) {
  return field.label.empty() ? std::string_view("Codepage") : field.label;
}

// Check ids run on from kFirstMenuCheckId: position 0 is that id and position 3 is three past it.
std::string checkKey(std::size_t position) {
  return std::to_string(kFirstMenuCheckId + static_cast<int>(position));
}

// nullopt becomes JSON null; a present version becomes its text.
Json fontJson(const std::optional<std::string>& version) {
  return version ? Json(*version) : Json(nullptr);
}

constexpr std::string_view kRawBytesKey = "Raw bytes";

std::string hexText(const MenuBlock& block) {
  return hexBytesText(block);
}

// Nine bytes as hexText writes them.
MenuBlock requireBlock(const Json& menu, std::string_view key, const std::string& path) {
  const std::string text = requireText(menu, key, path);
  MenuBlock block{};
  const auto digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  // Two hex digits per byte with one space between: block.size() * 3 - 1, which is 26 characters
  // for nine bytes. Any other length fails before the loop.
  bool shaped = text.size() == block.size() * 3 - 1;
  for (std::size_t i = 0; shaped && i < block.size(); ++i) {
    const std::size_t at = i * 3;
    // Each pair starts at i*3 and is followed by a space, except the last, which ends the text:
    // "00 07 …" passes, while "0007…" or a trailing space fails.
    shaped =
        digit(text[at]) && digit(text[at + 1]) && (at + 2 == text.size() || text[at + 2] == ' ');
    // The pair is parsed only after both characters are checked as hex digits.
    if (shaped) block[i] = static_cast<std::uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16));
  }
  if (shaped) return block;
  throw DocumentError(fieldPath(path, key) + ": expected nine bytes in hexadecimal, such as \"" +
                      hexText(MenuBlock{}) + "\"");
}

// The selections with every list the block already shows as selected left without one, so that
// its bits stay as the block holds them: the page shows the first code page for a page number its
// list lacks, and that number must survive a document made of what was read.
MenuSelections changedLists(const Z3mDocument& document) {
  MenuSelections selections = document.menu;
  // This needs document.block; z3mDocumentJson calls it only when the block is set.
  const MenuSelections held = decodeMenuBlock(*document.block);
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    if (selections.lists[i] == held.lists[i]) selections.lists[i] = kNoSelection;
  }
  return selections;
}

}  // namespace

Json z3mIdentityJson(const PrinterInformation& identity) {
  Json json{{"modelName", identity.modelName},
            {"firmwareVersion", identity.firmwareVersion},
            {"updateDate", identity.updateDate},
            {"serialNumber", identity.serialNumber},
            {"partition", identity.partition}};
  // Older firmware sends no font versions at all; null says "Not Installed".
  if (identity.fontVersions) {
    json["fontVersionSingleByte"] = fontJson(identity.fontVersions->singleByte);
    json["fontVersionDoubleByte"] = fontJson(identity.fontVersions->doubleByte);
  }
  return json;
}

Json z3mDocumentJson(const Z3mDocument& document) {
  Json menu = Json::object();
  // Without a block the lists come straight from the selections. With one, they are read back from
  // the block a write would produce, so the document shows what the printer would hold.
  const std::optional<MenuBlock> block =
      document.block ? std::optional(menuBlockToWrite(changedLists(document), *document.block))
                     : std::nullopt;
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    const MenuListField& field = kMenuListFields[i];
    Json& value = menu[byteKey(field.byte)][labelOf(field)];
    if (!block) {
      value = itemJson(field.items, document.menu.lists[i]);
      continue;
    }
    const int held = menuFieldValue(*block, field);
    const int item = menuItemOfValue(field, held);
    // A held value that no item maps to is stored as its bare number, which z3mMenuFromJson takes
    // back only when "Raw bytes" hold the same value.
    value = item == kNoSelection ? Json(held) : itemJson(field.items, item);
  }
  Json& checks = menu[byteKey(kMenuCheckByte)];
  // The check boxes come from document.menu whether or not there is a block.
  for (std::size_t i = 0; i < kMenuCheckCount; ++i) checks[checkKey(i)] = document.menu.checks[i];
  // The hex is of the block with the selections applied, so it agrees with the lists above.
  if (block) menu[kRawBytesKey] = hexText(*block);
  Json json = Json::object();
  json["family"] = "z3m";
  json["identity"] = z3mIdentityJson(document.identity);
  json["menu"] = std::move(menu);
  return json;
}

Z3mMenuToWrite z3mMenuFromJson(const Json& document) {
  const Json& menu = requireObject(document, "menu", "");
  Z3mMenuToWrite result;
  MenuSelections& selections = result.selections;
  // The raw bytes are read before the lists because the loop below checks bare numbers against
  // them.
  if (menu.contains(kRawBytesKey)) result.block = requireBlock(menu, kRawBytesKey, "menu");
  for (std::size_t i = 0; i < kMenuListFields.size(); ++i) {
    const MenuListField& field = kMenuListFields[i];
    const std::string byte = byteKey(field.byte);
    const Json& group = requireObject(menu, byte, "menu");
    const std::string path = fieldPath("menu", byte);
    const auto value = group.find(labelOf(field));
    // Only an integer takes this path; a float, a text or anything else goes to requireItem.
    if (value != group.end() && value->is_number_integer()) {
      // A value without an item can only be written back as the raw bytes hold it.
      if (!result.block || *value != menuFieldValue(*result.block, field)) {
        throw DocumentError(fieldPath(path, labelOf(field)) + ": " + value->dump() +
                            " is no item of this list; a number is taken only as \"menu." +
                            std::string(kRawBytesKey) + "\" hold it");
      }
      // With no selection, this list keeps the raw block's bits when the selections are applied
      // below.
      selections.lists[i] = kNoSelection;
      continue;
    }
    selections.lists[i] = requireItem(group, labelOf(field), field.items, path);
  }
  const std::string byte = byteKey(kMenuCheckByte);
  const Json& checks = requireObject(menu, byte, "menu");
  for (std::size_t i = 0; i < kMenuCheckCount; ++i) {
    selections.checks[i] = requireBool(checks, checkKey(i), fieldPath("menu", byte));
  }
  // The selections are laid over the raw bytes, so result.block already carries every listed value
  // and check.
  if (result.block) result.block = menuBlockToWrite(selections, *result.block);
  return result;
}

MenuBlock z3mBlockToWrite(const Z3mMenuToWrite& menu, const MenuBlock& printerBlock) {
  // The document's own raw bytes win; the printer's block supplies the bits only when the document
  // has none.
  return menuBlockToWrite(menu.selections, menu.block.value_or(printerBlock));
}

// A missing menu, a non-object menu or absent raw bytes give nullopt. Raw bytes that are present
// but malformed still throw through requireBlock.
std::optional<MenuBlock> z3mRawBlock(const Json& document) {
  const auto menu = document.find("menu");
  if (menu == document.end() || !menu->is_object() || !menu->contains(kRawBytesKey)) {
    return std::nullopt;
  }
  return requireBlock(*menu, kRawBytesKey, "menu");
}

}  // namespace z3mq
