#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/posted_ui_thread.h"

namespace z3mq {

// The hand-off to the Qt UI thread (the thread that constructs it): tasks are posted to its event
// loop.
class QtUiThread : public PostedUiThread {
 public:
  QtUiThread() = default;
  ~QtUiThread() override;

  void requestRepaint() override;

  // The window that repaint requests update.
  void setRepaintTarget(QWidget* target) { repaintTarget_ = target; }

 protected:
  void post(std::function<void()> function) override;
  bool onUiThread() const override;

 private:
  QObject context_;  // lives on the UI thread; posted functions die with it
  QPointer<QWidget> repaintTarget_;
};

}  // namespace z3mq
