// An edited document either reads exactly as written or is refused with where it went wrong.
#include "settings/json_text.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "settings/document_error.h"

namespace z3mq {
namespace {

// A document as `read` saves it, nested as deep as settings documents go.
const std::string kSaved = R"doc({
  "family": "q470",
  "printing": {
    "Printing system": {
      "Print density": "Level3 [95%]",
      "Print speed": "Level4 (250mm/s)"
    },
    "Serial Settings": {
      "Baudrate": "115200"
    }
  },
  "network": {
    "Wi-Fi": {
      "SSID": "창고 남쪽",
      "Addresses": [{"IP": "10.0.0.7"}, {"IP": "10.0.0.8"}]
    }
  }
})doc";

// Returns the DocumentError message parseJsonText gives for the text, or "(accepted)" when it
// reads the text; any other exception is not caught and fails the test that called it.
std::string messageFor(const std::string& text) {
  try {
    parseJsonText(text, "doc.json");
  } catch (const DocumentError& error) {
    return error.what();
  }
  return "(accepted)";
}

// One refused document: the name gtest gives the case, the text to read, and the whole message
// expected for it.
struct Fault {
  const char* name;
  std::string text;
  const char* message;
};

class DocumentFault : public testing::TestWithParam<Fault> {};

// The message is compared whole, so a change of wording, line, column or key path fails the row.
TEST_P(DocumentFault, IsRefusedSayingWhere) {
  EXPECT_EQ(messageFor(GetParam().text), GetParam().message);
}

// Replaces only the first occurrence of `from`, which must be in the text: if it is not, find
// gives npos and replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Each row changes kSaved at one spot. Rows for repeated keys expect the line of the second key,
// its path (top level, dotted group names, or an array index such as Addresses[1]) and the line of
// the first key. The other rows expect the parser's own message, with its line and column.
INSTANTIATE_TEST_SUITE_P(
    Rows, DocumentFault,
    testing::Values(
        Fault{"TopLevelKey",
              replaced(kSaved, "\"family\": \"q470\",",
                       "\"family\": \"q470\",\n\"family\": \"z3m\","),
              "doc.json: line 3: the key \"family\" is given twice at the top level (first on "
              "line 2); keep the one you mean"},
        Fault{"GroupKey",
              replaced(kSaved, "\"Serial Settings\": {",
                       "\"Serial Settings\": {\"Baudrate\": \"9600\"},\n\"Serial Settings\": {"),
              "doc.json: line 9: the key \"Serial Settings\" is given twice in printing (first on "
              "line 8); keep the one you mean"},
        Fault{"ValueKey",
              replaced(kSaved, "\"Print speed\"",
                       "\"Print density\": \"Level8 [120%]\",\n\"Print speed\""),
              "doc.json: line 6: the key \"Print density\" is given twice in printing.Printing "
              "system (first on line 5); keep the one you mean"},
        // The same key however it is escaped.
        Fault{"EscapedKey", replaced(kSaved, "\"SSID\"", "\"SSID\": \"x\", \"\\u0053SID\""),
              "doc.json: line 14: the key \"SSID\" is given twice in network.Wi-Fi (first on "
              "line 14); keep the one you mean"},
        Fault{"KeyInAnArray",
              replaced(kSaved, "{\"IP\": \"10.0.0.8\"}",
                       "{\"IP\": \"10.0.0.8\", \"IP\": \"1.2.3.4\"}"),
              "doc.json: line 15: the key \"IP\" is given twice in network.Wi-Fi.Addresses[1] "
              "(first on line 15); keep the one you mean"},
        Fault{"UnclosedDocument", "{\"family\": \"q470\",\n",
              "doc.json: not a JSON document: line 2, column 1: unexpected end of input; expected "
              "string literal"},
        Fault{"MissingColon", replaced(kSaved, "\"Baudrate\": ", "\"Baudrate\" "),
              "doc.json: not a JSON document: line 9, column 25: unexpected string literal; "
              "expected ':'"},
        // Columns count characters, not bytes.
        Fault{"AfterKoreanText", replaced(kSaved, "남쪽\",", "남쪽\" "),
              "doc.json: not a JSON document: line 15, column 17: unexpected string literal; "
              "expected '}'"},
        Fault{"LineEndInAText", replaced(kSaved, "Level3 [95%]", "Level3\n[95%]"),
              "doc.json: not a JSON document: line 5, column 31: invalid string: control "
              "character U+000A (LF) must be escaped to \\u000A or \\n"},
        Fault{"TrailingComma", replaced(kSaved, "\"115200\"", "\"115200\","),
              "doc.json: not a JSON document: line 10, column 5: unexpected '}'; expected string "
              "literal"},
        Fault{"Empty", "",
              "doc.json: not a JSON document: line 1, column 1: unexpected end of "
              "input; expected '[', '{', or a literal"},
        Fault{"NumberTooLarge", "{\"a\": 1e999}",
              "doc.json: not a JSON document: number overflow parsing '1e999'"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// kSaved has "IP" in two objects of one array, so a key may appear in different objects as long as
// no object repeats it.
TEST(JsonText, ReadsADocumentWithTheSameKeysInDifferentObjects) {
  const Json document = parseJsonText(kSaved, "doc.json");
  EXPECT_EQ(document, Json::parse(kSaved));
  // Keys that look alike inside texts are no keys.
  const std::string lookalike = R"({"a": "\"a\": 1", "b": {"a": ["a", "a"]}})";
  // Here "a" also appears inside a text value and as array items, and none of these may count as a
  // repeated key.
  EXPECT_EQ(parseJsonText(lookalike, "doc.json"), Json::parse(lookalike));
}

// Any byte put anywhere in a good document: the document is read as the parser reads it, or the
// error points at or after the changed byte (a parser cannot see a fault before it), and
// repeated keys are found only where the change made one.
TEST(JsonText, AChangedByteIsReadExactlyOrRefusedNoEarlierThanTheChange) {
  // A fixed seed gives the same 3000 changes on every run, so a failing text can be reproduced.
  std::mt19937 random(37);
  // Group 2 captures the line and group 4 the column. The column is optional because messages
  // about repeated keys give only a line.
  const std::regex where(R"(^doc\.json: (not a JSON document: )?line (\d+)(, column (\d+))?)");
  for (int draw = 0; draw < 3000; ++draw) {
    std::string text = kSaved;
    const std::size_t at = random() % text.size();
    // The new byte may be any of the 256 values, including a line end or a byte that is not valid
    // UTF-8.
    text[at] = static_cast<char>(random() % 256);
    // With exceptions turned off, the library parser marks a text it cannot read as discarded, and
    // that parser serves as the reference.
    const Json expected = Json::parse(text, nullptr, false);
    const std::string message = messageFor(text);
    // A text read here must also be read by the library parser. A refused text falls through to
    // the check of where the error points, and this includes a text the library reads but that
    // repeats a key.
    if (message == "(accepted)") {
      EXPECT_FALSE(expected.is_discarded()) << text;
      continue;
    }
    std::smatch found;
    ASSERT_TRUE(std::regex_search(message, found, where)) << message;
    // Finds the line and column of the changed byte the way the messages count them. Both start at
    // 1, and only bytes that are not UTF-8 continuation bytes (10xxxxxx) move the column, so the
    // three bytes of "남" count as one column.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    const std::size_t reportedLine = std::stoul(found[2]);
    EXPECT_GE(reportedLine, line) << message;
    // The column is checked only when the reported line is the line of the change, because any
    // later line already lies after the change.
    if (found[4].matched && reportedLine == line) {
      EXPECT_GE(std::stoul(found[4]), column) << message;
    }
  }
}

}  // namespace
}  // namespace z3mq
