#pragma once

#include <gtest/gtest.h>

#include <string>

#include "codec/code_page.h"

namespace z3mq {

// Runs a test under another printer code page and puts the previous one back afterwards.
class ScopedCodePage {
 public:
  explicit ScopedCodePage(const std::string& name) : previous_(printerCodePageName()) {
    EXPECT_TRUE(usePrinterCodePage(name)) << name;
  }
  ~ScopedCodePage() { usePrinterCodePage(previous_); }
  ScopedCodePage(const ScopedCodePage&) = delete;
  ScopedCodePage& operator=(const ScopedCodePage&) = delete;

 private:
  std::string previous_;
};

}  // namespace z3mq
