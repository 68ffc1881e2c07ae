#include "gui/qt_message_boxes.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace z3mq {

void QtMessageBoxes::show(const std::string& text) {
  // The exclamation mark a Windows application's OK box of this kind carries; the caption is
  // the program's name.
  QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                  QString::fromStdString(text), QMessageBox::Ok, parent_);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace z3mq
