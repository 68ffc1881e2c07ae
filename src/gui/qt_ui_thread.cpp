#include "gui/qt_ui_thread.h"

#include <QThread>
#include <utility>

namespace z3mq {

QtUiThread::~QtUiThread() {
  // Before the context goes: no worker may wait for a function that can no longer run.
  setAccepting(false);
}

void QtUiThread::post(std::function<void()> function) {
  QMetaObject::invokeMethod(&context_, std::move(function), Qt::QueuedConnection);
}

bool QtUiThread::onUiThread() const {
  return QThread::currentThread() == context_.thread();
}

void QtUiThread::requestRepaint() {
  post([this] {
    if (repaintTarget_) repaintTarget_->update();
  });
}

}  // namespace z3mq
