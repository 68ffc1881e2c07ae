#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "ui/file_dialog_service.h"

namespace z3mq {

// The platform's file dialogs through QFileDialog, modal over the given parent window.
class QtFileDialogs : public FileDialogService {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}

  std::string askSavePath(const std::string& suggestedName, const FileTypeFilter& filter) override;
  std::string askOpenPath(const FileTypeFilter& filter) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace z3mq
