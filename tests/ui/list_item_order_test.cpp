/*
 * Checks that listItemLess and sortListItems order items as a sorted combo box does. Case is
 * ignored, a prefix comes before its longer forms, punctuation comes before digits, digits before
 * letters, a blank before letters, and ASCII letters before non-ASCII bytes. Each parameterised
 * case tests one pair in one direction; the two plain tests sort whole lists.
 */
#include "ui/list_item_order.h"

#include <gtest/gtest.h>

#include "support/named_case.h"

namespace z3mq {
namespace {

// One comparison: the suite's name for it, the two items, and whether a must come before b.
struct OrderCase {
  const char* name;
  const char* a;
  const char* b;
  bool less;
};

class ListItemOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ListItemOrder, ComparesAsASortedComboBox) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(listItemLess(c.a, c.b), c.less);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListItemOrder,
    testing::Values(OrderCase{"CaseIgnored", "apple", "Banana", true},
                    OrderCase{"CaseOnlyDifferenceIsEqual", "Enable", "enable", false},
                    OrderCase{"CaseOnlyDifferenceIsEqualBackwards", "enable", "Enable", false},
                    OrderCase{"PrefixFirst", "WPA", "WPA_PSK", true},
                    OrderCase{"PunctuationBeforeDigits", "WPA_PSK", "WPA2_PSK", true},
                    OrderCase{"DigitsBeforeLetters", "PA2", "PAX", true},
                    OrderCase{"BlankBeforeLetters", "Static IP", "StaticIP", true},
                    OrderCase{"LettersBeforeNonAscii", "z", "\xEC\xA0\x95", true}),
    [](const auto& info) { return info.param.name; });

TEST(ListItemOrder, SortsTheAuthenticationListAsTheDeviceIndexesIt) {
  std::vector<std::string> items{"OPEN",     "WEP",          "WPA_PSK",
                                 "WPA2_PSK", "WPA_WPA2_PSK", "PA2_Enterprise"};
  sortListItems(items);
  // Traced through the rules: "PA2_Enterprise" goes before "WEP" on its first letter, and
  // "WPA_WPA2_PSK" goes before "WPA2_PSK" because '_' precedes '2'.
  EXPECT_EQ(items, (std::vector<std::string>{"OPEN", "PA2_Enterprise", "WEP", "WPA_PSK",
                                             "WPA_WPA2_PSK", "WPA2_PSK"}));
}

TEST(ListItemOrder, KeepsEqualItemsInGivenOrder) {
  std::vector<std::string> items{"b", "B", "a"};
  sortListItems(items);
  // "b" and "B" are equal, so the sort must keep them in their given order behind "a".
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "B"}));
}

}  // namespace
}  // namespace z3mq
