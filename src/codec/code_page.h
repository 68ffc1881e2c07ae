#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace z3mq {

// Printers exchange texts in an 8-bit code page (one or two bytes per character); we hold them
// as UTF-8. A converter turns one into the other. Each platform supplies one implementation
// (glibc iconv on Linux), chosen by the build through makeCodePage.
class CodePage {
 public:
  virtual ~CodePage() = default;

  // Printer bytes as UTF-8. A byte that starts no character of the code page shows as U+FFFD,
  // so what arrived stays visible instead of vanishing.
  virtual std::string toUtf8(std::span<const std::uint8_t> bytes) const = 0;

  // UTF-8 as printer bytes; nullopt when the code page cannot hold a character of the text.
  // Nothing is ever replaced: a text is sent whole or not at all.
  virtual std::optional<std::vector<std::uint8_t>> fromUtf8(std::string_view utf8) const = 0;
};

// The platform's converter for a code page name such as "CP949" or "CP1252"; nullptr when the
// platform does not know the name.
std::unique_ptr<CodePage> makeCodePage(const std::string& name);

// Korean Windows' code page: the market these printers and the window's Korean texts are for.
inline constexpr std::string_view kDefaultCodePageName = "CP949";
inline constexpr const char* kCodePageVariable = "Z3MQ_CODEPAGE";

// The code page a program runs with: the command line's choice, else Z3MQ_CODEPAGE, else CP949.
std::string chosenCodePageName(const std::string& commandLineChoice);

// One code page for the whole process, like a Windows thread's ANSI code page: chosen at
// start-up, before any worker runs, and only read afterwards.
const CodePage& printerCodePage();
const std::string& printerCodePageName();

// Switches the process to the named code page; false (and no change) when it is unknown.
bool usePrinterCodePage(const std::string& name);

// Start-up of every program: switches to chosenCodePageName(commandLineChoice). Returns the
// message for the user when that code page is unknown.
std::optional<std::string> useChosenCodePage(const std::string& commandLineChoice);

// The help text of the --codepage option the programs share.
inline constexpr const char* kCodePageOptionHelp =
    "code page of the printers' texts (default CP949, or Z3MQ_CODEPAGE), e.g. CP1252";

}  // namespace z3mq
