/*
 * Pins the nine-byte menu block codec. encodeMenuBlock turns MenuSelections into a MenuBlock and
 * reports the lists whose index has no item. MenuSelections holds list indices for the fields in
 * kMenuListFields and eight check boxes, and decodeMenuBlock reads a block back into selections.
 * Fixed tables check the factory defaults, each field's own bits, byte 0's code-page mapping and
 * byte 8's check-box order. Exhaustive and seeded random blocks then check that decode-then-encode
 * keeps covered fields, clears uncovered bits and is stable after one pass. The MenuSelections
 * accessors throw std::out_of_range for ids that are not controls of the kind asked for.
 */
#include "legacy/codec/menu_block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace z3mq {
namespace {

// Returns the item text of a list's current selection by finding the field whose controlId
// matches. A negative index yields "(none)", which is how the tables below spell an unselected
// list.
std::string selectedItem(const MenuSelections& selections, int listId) {
  const int index = selections.selection(listId);
  for (const MenuListField& field : kMenuListFields) {
    if (field.controlId == listId && index >= 0) return std::string(field.items[index]);
  }
  return "(none)";
}

TEST(MenuBlock, DefaultsEncodeToTheFactoryBlock) {
  const MenuEncoding encoding = encodeMenuBlock(defaultMenuSelections());
  EXPECT_EQ(encoding.block, (MenuBlock{0x00, 0x00, 0x00, 0x6B, 0x00, 0x26, 0x29, 0x00, 0x00}));
  // No list is reported unselected for the defaults, so every default index names an item.
  EXPECT_TRUE(encoding.unselectedListIds.empty());
}

TEST(MenuBlock, DecodesEveryFieldAndLeavesValuesWithoutItemUnselected) {
  // Most bytes are 0xFF, so many fields carry raw values past their item count and show as
  // "(none)". Fields whose all-ones value is still an item decode to it, and byte 0 (0x3C) is a
  // known code page.
  const MenuSelections s = decodeMenuBlock({0x3C, 0x38, 0xD3, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF});
  const std::pair<int, const char*> shown[] = {{1166, "Page 60 Farsi"},
                                               {1182, "Spain I"},
                                               {1270, "Swap A+B and C+D"},
                                               {1271, "B: 26x26"},
                                               {1272, "Double byte country"},
                                               {1273, "Simplified chinese"},
                                               {1184, "(none)"},
                                               {1187, "58mm (2inch)"},
                                               {1180, "48/35 CPL"},
                                               {1188, "(none)"},
                                               {1194, "(none)"},
                                               {1195, "(none)"},
                                               {1217, "(none)"},
                                               {1218, "(none)"},
                                               {1247, "(none)"},
                                               {1248, "(none)"},
                                               {1249, "(none)"},
                                               {1250, "Enable"},
                                               {1251, "PRINTER"},
                                               {1252, "Enable"},
                                               {1253, "Enable"},
                                               {1254, "(none)"},
                                               {1255, "(none)"}};
  for (const auto& [listId, item] : shown) {
    EXPECT_EQ(selectedItem(s, listId), item) << "list " << listId;
  }
  // Byte 8 is 0xFF, so all eight check boxes from 1080 to 1087 decode checked.
  for (int id = 1080; id <= 1087; ++id) EXPECT_TRUE(s.checked(id)) << "check box " << id;
}

struct CodePageCase {
  const char* name;
  std::uint8_t byte0;
  const char* item;
  std::uint8_t writtenBack;
};

class CodePageTest : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, DecodesAndWritesBackByte0) {
  const CodePageCase& c = GetParam();
  // Only byte 0 is given; the other eight bytes of the aggregate-initialized block are zero.
  const MenuSelections s = decodeMenuBlock({c.byte0});
  // Byte 0 holds the code page number itself, not the list index. An unknown number decodes to the
  // first item and is written back as 0: for example, 0x16 lies in the gap between known pages and
  // comes back as 0.
  EXPECT_EQ(selectedItem(s, kCodePageListId), c.item);
  EXPECT_EQ(encodeMenuBlock(s).block[0], c.writtenBack);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CodePageTest,
                         testing::Values(CodePageCase{"First", 0, "Page 0 PC437", 0},
                                         CodePageCase{"AfterGap", 15, "Page 15 ISO8859-7", 15},
                                         CodePageCase{"Last", 60, "Page 60 Farsi", 60},
                                         CodePageCase{"UnknownInGap", 0x16, "Page 0 PC437", 0},
                                         CodePageCase{"UnknownAfterLast", 61, "Page 0 PC437", 0},
                                         CodePageCase{"UnknownHigh", 0xFF, "Page 0 PC437", 0}),
                         [](const auto& info) { return info.param.name; });

TEST(MenuBlock, CodePageItemsNameTheirByteValue) {
  for (const menu::CodePage& page : menu::kCodePages) {
    // find(' ', 5) skips the space after "Page" and stops at the one after the number. For
    // example, "Page 15 ISO8859-7" gives position 7 and the prefix "Page 15"; an item with no
    // later space is compared whole.
    EXPECT_EQ(page.item.substr(0, page.item.find(' ', 5)), "Page " + std::to_string(page.number));
  }
}

TEST(MenuBlock, CheckBoxesMapToByte8FromBit7Down) {
  // checks[0] is bit 7 (0x80) and checks[7] is bit 0 (0x01), so box 1080 + i sits at bit 7 - i.
  // Box 1086 is index 6 and thus bit 1, which is 0x02.
  EXPECT_EQ(decodeMenuBlock({0, 0, 0, 0, 0, 0, 0, 0, 0x01}).checks,
            (std::array<bool, 8>{false, false, false, false, false, false, false, true}));
  EXPECT_EQ(decodeMenuBlock({0, 0, 0, 0, 0, 0, 0, 0, 0x80}).checks,
            (std::array<bool, 8>{true, false, false, false, false, false, false, false}));
  MenuSelections s = defaultMenuSelections();
  s.checked(1086) = true;
  EXPECT_EQ(encodeMenuBlock(s).block[8], 0x02);
}

// One control away from its default, and the nine bytes that must travel, written out by hand
// from the bit layout (defaults: 00 00 00 6B 00 26 29 00 00). Each value is chosen so that a
// field moved to another bit position, or two fields swapped, gives other bytes.
struct PinnedField {
  const char* name;
  int id;
  int value;  // list index, or 1 for a checked check box
  // Expected full block, used both as the encoder's output and as the decoder's input.
  MenuBlock block;
};

class PinnedFieldTest : public testing::TestWithParam<PinnedField> {};

TEST_P(PinnedFieldTest, EncodesAndDecodesAtItsOwnBits) {
  const PinnedField& c = GetParam();
  MenuSelections s = defaultMenuSelections();
  // Ids in the eight-wide check range are set as check boxes; every other id is set as a list
  // index.
  if (c.id >= kFirstMenuCheckId && c.id < kFirstMenuCheckId + 8) {
    s.checked(c.id) = c.value != 0;
  } else {
    s.selection(c.id) = c.value;
  }
  EXPECT_EQ(encodeMenuBlock(s).block, c.block);
  // Decoding the pinned bytes must give back exactly the edited selections, so no other field may
  // read those bits.
  EXPECT_EQ(decodeMenuBlock(c.block), s);
}

// PrintingSpeed index 1 turns byte 3 from the default 0x6B into 0x69, while ColumnEmulation index
// 1 gives 0x7B, so the two share byte 3 at different bits. The code-page cases show that byte 0
// carries the page number, not the index: index 33 gives 0x3C and index 6 gives 0x0F.
INSTANTIATE_TEST_SUITE_P(
    Fields, PinnedFieldTest,
    testing::Values(
        PinnedField{"CodepageFarsi", 1166, 33, {0x3C, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"CodepageIso8859_7", 1166, 6, {0x0F, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"CharacterSetArabia", 1182, 17, {0, 0x88, 0, 0x6B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"SwapHalfFont", 1270, 1, {0, 0, 0x01, 0x6B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"FullFontSelection", 1271, 1, {0, 0, 0x02, 0x6B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"CodepageType", 1272, 1, {0, 0, 0x10, 0x6B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"MultiLanguageFont", 1273, 2, {0, 0, 0x80, 0x6B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"PrintingSpeed", 1184, 1, {0, 0, 0, 0x69, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"PaperWidth", 1187, 0, {0, 0, 0, 0x63, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"ColumnEmulation", 1180, 1, {0, 0, 0, 0x7B, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"PrintDensity", 1188, 6, {0, 0, 0, 0xCB, 0, 0x26, 0x29, 0, 0}},
        PinnedField{"ErrorSound", 1194, 2, {0, 0, 0, 0x6B, 0x02, 0x26, 0x29, 0, 0}},
        PinnedField{"PrintFinishSound", 1195, 1, {0, 0, 0, 0x6B, 0x04, 0x26, 0x29, 0, 0}},
        PinnedField{"NearSensorSound", 1217, 2, {0, 0, 0, 0x6B, 0x20, 0x26, 0x29, 0, 0}},
        PinnedField{"AutoCutMode", 1218, 1, {0, 0, 0, 0x6B, 0x40, 0x26, 0x29, 0, 0}},
        PinnedField{"Baudrate", 1247, 2, {0, 0, 0, 0x6B, 0, 0x22, 0x29, 0, 0}},
        PinnedField{"ParityBit", 1248, 2, {0, 0, 0, 0x6B, 0, 0x36, 0x29, 0, 0}},
        PinnedField{"Handshaking", 1249, 0, {0, 0, 0, 0x6B, 0, 0x06, 0x29, 0, 0}},
        PinnedField{"UsbInterface", 1250, 0, {0, 0, 0, 0x6B, 0, 0x26, 0x28, 0, 0}},
        PinnedField{"UsbMode", 1251, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x2B, 0, 0}},
        PinnedField{"EthernetInterface", 1252, 0, {0, 0, 0, 0x6B, 0, 0x26, 0x21, 0, 0}},
        PinnedField{"BluetoothInterface", 1253, 0, {0, 0, 0, 0x6B, 0, 0x26, 0x09, 0, 0}},
        PinnedField{"WirelessMode", 1254, 2, {0, 0, 0, 0x6B, 0, 0x26, 0xA9, 0, 0}},
        PinnedField{"PaperType", 1255, 5, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0x05, 0}},
        PinnedField{"Check1080", 1080, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x80}},
        PinnedField{"Check1081", 1081, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x40}},
        PinnedField{"Check1082", 1082, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x20}},
        PinnedField{"Check1083", 1083, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x10}},
        PinnedField{"Check1084", 1084, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x08}},
        PinnedField{"Check1085", 1085, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x04}},
        PinnedField{"Check1086", 1086, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x02}},
        PinnedField{"Check1087", 1087, 1, {0, 0, 0, 0x6B, 0, 0x26, 0x29, 0, 0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnselectedCase {
  const char* name;
  int listId;
  int index;
};

class UnselectedListTest : public testing::TestWithParam<UnselectedCase> {};

TEST_P(UnselectedListTest, IsWrittenAsZeroAndReported) {
  MenuSelections s = defaultMenuSelections();
  // The parameter's list gets an index with no item, and 1188 gets one too, so each case must
  // report exactly two ids.
  s.selection(GetParam().listId) = GetParam().index;
  s.selection(1188) = 7;  // another list without an item at that index
  // An unselected list must encode exactly like index 0, so the expected block comes from
  // selections with both lists set to 0.
  MenuSelections expected = defaultMenuSelections();
  expected.selection(GetParam().listId) = 0;
  expected.selection(1188) = 0;

  const MenuEncoding encoding = encodeMenuBlock(s);
  // Equal blocks also show that an out-of-range index such as 1000 does not leak into neighbouring
  // bits.
  EXPECT_EQ(encoding.block, encodeMenuBlock(expected).block);
  // The order of the reported ids is not pinned, but each must appear exactly once.
  EXPECT_THAT(encoding.unselectedListIds, testing::UnorderedElementsAre(GetParam().listId, 1188));
}

// Both -1 and kNoSelection count as no selection. 34 is one past the last code-page index, which
// the pinned Farsi case shows is 33.
INSTANTIATE_TEST_SUITE_P(Lists, UnselectedListTest,
                         testing::Values(UnselectedCase{"NoCodePage", kCodePageListId, -1},
                                         UnselectedCase{"CodePageBeyondTable", kCodePageListId, 34},
                                         UnselectedCase{"NoBaudrate", 1247, kNoSelection},
                                         UnselectedCase{"ParityBeyondItems", 1248, 3},
                                         UnselectedCase{"HugeIndexDoesNotSpill", 1251, 1000}),
                         [](const auto& info) { return info.param.name; });

TEST(MenuSelections, RefusesIdsThatAreNoMenuControls) {
  MenuSelections s;
  // Each accessor accepts only ids of its own kind. 1079 is below the check range and no list,
  // 1088 is one past the last check box, and 1166, the code-page list, is refused as a check box.
  EXPECT_THROW(s.selection(1079), std::out_of_range);
  EXPECT_THROW(s.checked(1088), std::out_of_range);
  EXPECT_THROW(s.checked(1166), std::out_of_range);
}

// Bits no control covers: Byte 1 bits 0-2, Byte 2 bits 2, 3, 5, Byte 5 bit 7, Byte 6 bits 2
// and 4, Byte 7 bits 3-7.
constexpr MenuBlock kUncovered{0x00, 0x07, 0x2C, 0x00, 0x00, 0x80, 0x14, 0xF8, 0x00};

// Decoding then encoding keeps every field that has an item, clears uncovered bits, writes
// fields without an item as 0 and turns an unknown code page into 0.
void expectRoundTrip(const MenuBlock& block) {
  const MenuSelections decoded = decodeMenuBlock(block);
  const MenuEncoding encoding = encodeMenuBlock(decoded);
  const MenuBlock& out = encoding.block;

  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i] & kUncovered[i], 0) << "Byte " << i;
  }
  std::size_t unselected = 0;
  for (std::size_t f = 0; f < kMenuListFields.size(); ++f) {
    const MenuListField& field = kMenuListFields[f];
    // Mask of the field's bits inside its byte: width 3 and shift 4 give 0b111 << 4 = 0x70. The
    // value is then read by masking and shifting back down.
    const auto mask = static_cast<std::uint8_t>(((1u << field.width) - 1) << field.shift);
    const int outValue = (out[field.byte] & mask) >> field.shift;
    // decoded.lists runs parallel to kMenuListFields, so index f is this field's selection.
    const bool hasItem = decoded.lists[f] != kNoSelection;
    if (!hasItem) ++unselected;
    // The code page's raw value is the whole page number in byte 0, so it survives only if
    // kCodePages knows it. Every other field keeps its raw bits only when they decoded to an item.
    if (field.controlId == kCodePageListId) {
      const bool known =
          std::any_of(menu::kCodePages.begin(), menu::kCodePages.end(),
                      [&](const menu::CodePage& page) { return page.number == block[0]; });
      EXPECT_EQ(outValue, known ? block[0] : 0);
    } else {
      EXPECT_EQ(outValue, hasItem ? (block[field.byte] & mask) >> field.shift : 0)
          << "list " << field.controlId;
    }
  }
  // Every list that decoded unselected must be reported once by the encoder.
  EXPECT_EQ(encoding.unselectedListIds.size(), unselected);
  // Byte 8 holds only check boxes, so all eight bits pass through unchanged.
  EXPECT_EQ(out[8], block[8]);
  MenuBlock covered = block;
  for (std::size_t i = 0; i < covered.size(); ++i) covered[i] &= ~kUncovered[i];
  // Decoding with the uncovered bits cleared must give the same selections, which shows the
  // decoder never reads those bits.
  EXPECT_TRUE(decodeMenuBlock(covered) == decoded) << "uncovered bits were read";
  // A second decode-and-encode of the output must reproduce it, so one pass reaches a fixed point.
  EXPECT_EQ(encodeMenuBlock(decodeMenuBlock(out)).block, out) << "not stable";
}

TEST(MenuBlock, RoundTripsEveryValueOfEachByte) {
  // Each of the nine bytes takes all 256 values alone, with the rest zero (2304 blocks), so every
  // raw value of every field is met.
  for (std::size_t position = 0; position < 9; ++position) {
    for (int value = 0; value < 256; ++value) {
      MenuBlock block{};
      block[position] = static_cast<std::uint8_t>(value);
      SCOPED_TRACE("Byte " + std::to_string(position) + " = " + std::to_string(value));
      expectRoundTrip(block);
    }
  }
}

TEST(MenuBlock, RoundTripsRandomBlocks) {
  // The fixed seed makes the 2000 blocks, and any failure, the same on every run; the SCOPED_TRACE
  // index names the failing block.
  std::mt19937 random(0x23F);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int n = 0; n < 2000; ++n) {
    MenuBlock block;
    for (auto& b : block) b = static_cast<std::uint8_t>(byte(random));
    SCOPED_TRACE(n);
    expectRoundTrip(block);
  }
}

}  // namespace
}  // namespace z3mq
