#pragma once

#include <string>
#include <utility>

#include "ui/file_dialog_service.h"

namespace z3mq {

// File dialogs for tests: each answers at once with the path it was given (empty: cancelled) and
// records what it was asked.
class ScriptedFileDialogs : public FileDialogService {
 public:
  void answerWith(std::string path) { answer_ = std::move(path); }

  std::string askSavePath(const std::string& suggestedName, const FileTypeFilter& filter) override {
    ++asked_;
    lastSuggestedName_ = suggestedName;
    lastFilter_ = filter;
    return answer_;
  }
  std::string askOpenPath(const FileTypeFilter& filter) override {
    ++asked_;
    lastFilter_ = filter;
    return answer_;
  }

  int timesAsked() const { return asked_; }
  const std::string& lastSuggestedName() const { return lastSuggestedName_; }
  const FileTypeFilter& lastFilter() const { return lastFilter_; }

 private:
  std::string answer_;
  int asked_ = 0;
  std::string lastSuggestedName_;
  FileTypeFilter lastFilter_;
};

}  // namespace z3mq
