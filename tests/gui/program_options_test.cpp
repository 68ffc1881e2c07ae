/*
 * Checks parseProgramOptions against a table of command lines. Each case is parsed and then either
 * must be refused with some error text, or must yield a ProgramOptions whose simulated model,
 * only-if-absent flag and code page match the case. A separate test checks that --version ends the
 * process with exit status 0 instead of returning.
 */
#include "gui/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace z3mq {
namespace {

// One row of the table. name becomes the test's suffix through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P, so it must be a valid, unique test-name fragment.
struct OptionsCase {
  const char* name;
  QStringList arguments;
  const char* simulated;  // the model name, "" for none; nullptr when the line is refused
  bool onlyIfAbsent;
  const char* codePage = "";  // as given; empty for the environment or the default
};

class ProgramOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(ProgramOptionsTest, Parses) {
  const OptionsCase& c = GetParam();
  // The parser takes an argv-style list, so the program name comes first. An empty case list
  // therefore means the tool was run with no arguments.
  QStringList arguments{QStringLiteral("z3mq-setting-tool")};
  arguments << c.arguments;
  const auto parsed = parseProgramOptions(arguments);
  // For a refused line only the presence of a non-empty message is checked, never its wording.
  if (c.simulated == nullptr) {
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_FALSE(std::get<std::string>(parsed).empty());
    return;
  }
  // If the parse failed, the variant holds the error string, so streaming it shows why the line
  // was refused.
  ASSERT_TRUE(std::holds_alternative<ProgramOptions>(parsed)) << std::get<std::string>(parsed);
  const ProgramOptions& options = std::get<ProgramOptions>(parsed);
  if (*c.simulated == '\0') {
    EXPECT_EQ(options.simulate, nullptr);
  } else {
    ASSERT_NE(options.simulate, nullptr);
    // The expected name is the resolved model name, not the argument as typed: "z3m-usb" must give
    // "Z3M-P" and "q470" must give "Q470".
    EXPECT_EQ(options.simulate->modelName, c.simulated);
  }
  EXPECT_EQ(options.onlyIfAbsent, c.onlyIfAbsent);
  EXPECT_EQ(options.codePage, c.codePage);
}

// Both the "--opt value" and "--opt=value" forms are covered. Refusals include a missing value, an
// unknown model, --simulate given together with --simulate-if-absent, an unknown option and a
// stray positional argument. Cases that omit codePage expect it empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOptionsTest,
    testing::Values(OptionsCase{"Nothing", {}, "", false},
                    OptionsCase{"Simulate", {"--simulate", "z3m-usb"}, "Z3M-P", false},
                    OptionsCase{"SimulateWithEquals", {"--simulate=q470"}, "Q470", false},
                    OptionsCase{"SimulateIfAbsent", {"--simulate-if-absent", "q470"}, "Q470", true},
                    OptionsCase{"CodePage", {"--codepage", "CP1252"}, "", false, "CP1252"},
                    OptionsCase{"CodePageWithSimulate",
                                {"--simulate=q470", "--codepage=UTF-8"},
                                "Q470",
                                false,
                                "UTF-8"},
                    OptionsCase{"MissingCodePage", {"--codepage"}, nullptr, false},
                    OptionsCase{"UnknownModel", {"--simulate", "q480"}, nullptr, false},
                    OptionsCase{"MissingModel", {"--simulate"}, nullptr, false},
                    OptionsCase{"BothOptions",
                                {"--simulate", "z3m", "--simulate-if-absent", "q470"},
                                nullptr,
                                false},
                    OptionsCase{"UnknownOption", {"--port", "/dev/ttyACM0"}, nullptr, false},
                    OptionsCase{"StrayArgument", {"/dev/ttyACM0"}, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// EXPECT_EXIT runs the call in a child process. The empty pattern accepts whatever that process
// prints.
TEST(ProgramOptionsVersion, PrintsTheVersionAndEnds) {
  EXPECT_EXIT(
      parseProgramOptions({QStringLiteral("z3mq-setting-tool"), QStringLiteral("--version")}),
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace z3mq
