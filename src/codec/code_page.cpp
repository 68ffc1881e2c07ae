/*
 * Keeps the process's single printer code page in a function-local static. It is created on first
 * use with the default name, and usePrinterCodePage replaces it only when the new name yields a
 * converter. At start-up the name comes from the command line, then the environment, then the
 * default.
 */
#include "codec/code_page.h"

#include <cstdlib>

namespace z3mq {
namespace {

struct ActiveCodePage {
  std::string name;
  std::unique_ptr<CodePage> converter;
};

ActiveCodePage& active() {
  static ActiveCodePage codePage{std::string(kDefaultCodePageName),
                                 makeCodePage(std::string(kDefaultCodePageName))};
  return codePage;
}

}  // namespace

std::string chosenCodePageName(const std::string& commandLineChoice) {
  if (!commandLineChoice.empty()) return commandLineChoice;
  const char* fromEnvironment = std::getenv(kCodePageVariable);
  // An empty Z3MQ_CODEPAGE counts as unset.
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  return std::string(kDefaultCodePageName);
}

const CodePage& printerCodePage() {
  return *active().converter;
}

const std::string& printerCodePageName() {
  return active().name;
}

bool usePrinterCodePage(const std::string& name) {
  std::unique_ptr<CodePage> converter = makeCodePage(name);
  if (converter == nullptr) return false;
  // Name and converter are replaced together, so printerCodePageName names the converter in use.
  active() = ActiveCodePage{name, std::move(converter)};
  return true;
}

std::optional<std::string> useChosenCodePage(const std::string& commandLineChoice) {
  const std::string name = chosenCodePageName(commandLineChoice);
  if (usePrinterCodePage(name)) return std::nullopt;
  return "unknown code page '" + name + "'";
}

}  // namespace z3mq
