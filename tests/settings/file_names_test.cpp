// The names under which printers' documents and backups are saved, on Linux and Windows.
#include <gtest/gtest.h>

#include <string>

#include "settings/printer_file_names.h"

namespace z3mq {
namespace {

Json documentOf(const std::string& model, const std::string& serial) {
  return {{"family", "q470"}, {"identity", {{"modelName", model}, {"serialNumber", serial}}}};
}

struct NameCase {
  const char* name;
  std::string model;
  std::string serial;
  std::string fileName;
};

class SettingsFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SettingsFileName, IsAPlainNameOnBothSystems) {
  EXPECT_EQ(settingsFileName(documentOf(GetParam().model, GetParam().serial)), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Serials, SettingsFileName,
    ::testing::Values(NameCase{"ModelAndSerial", "Q470", "AB_12", "Q470_AB_12.json"},
                      NameCase{"EmptySerial", "Q470", "", "Q470.json"},
                      NameCase{"NeitherModelNorSerial", "", "", "printer.json"},
                      NameCase{"CharactersWindowsRefuses", "Z3M", R"(a\b/c:d*e?f"g<h>i|j)",
                               "Z3M_a-b-c-d-e-f-g-h-i-j.json"},
                      NameCase{"ControlCharacters", "Z3M", std::string("A\x01\x1f\x7f", 4) + "B",
                               "Z3M_A---B.json"},
                      NameCase{"NotText", "", std::string("\xff\xfe", 2) + "1", "--1.json"},
                      NameCase{"KoreanIsKept", "Q470", "가나다", "Q470_가나다.json"},
                      NameCase{"DeviceNameOfWindows", "", "CON", "CON-.json"},
                      NameCase{"DeviceNameWithADot", "", "com1.x", "com1.x-.json"},
                      NameCase{"Hidden", "", ".hidden", "-hidden.json"},
                      NameCase{"DotsAlone", "", "..", "--.json"},
                      NameCase{"TrailingDotAndSpace", "", "SN. ", "SN--.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// A serial of up to 64 KB (a Q470 serial's length is 16 bits) still makes a name a file system
// takes, and two long serials that differ only at their end keep apart.
TEST(SettingsFileNameBound, LongSerialsAreCutWithAHash) {
  const std::string first = settingsFileName(documentOf("Q470", std::string(240, 'A')));
  const std::string second = settingsFileName(documentOf("Q470", std::string(239, 'A') + "B"));
  EXPECT_LE(first.size(), 255U - 30U) << "room for a backup's time and a temporary's suffix";
  EXPECT_NE(first, second);
  std::string notText;
  for (int i = 0; i < 100; ++i) notText += "\xC3\xA9";  // é, two bytes each
  const std::string cut = fileNamePart(notText);
  EXPECT_LE(cut.size(), 110U);
  EXPECT_EQ(cut.substr(0, 100), notText.substr(0, 100)) << "cut between characters";
  EXPECT_EQ(settingsFileName(documentOf("", std::string(100, 'A'))),
            std::string(100, 'A') + ".json");
}

}  // namespace
}  // namespace z3mq
