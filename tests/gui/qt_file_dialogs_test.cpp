#include "gui/qt_file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>

namespace z3mq {
namespace {

const FileTypeFilter kJson{"Settings documents (*.json)", "*.json"};

// Acts on the file dialog once it is open: the test's thread is inside its exec() meanwhile.
void whenDialogOpens(std::function<void(QFileDialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return whenDialogOpens(act);
    act(*dialog);
  });
}

TEST(QtFileDialogs, SaveOffersTheSuggestedNameAndGivesATypedNameTheExtension) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  QString offered;
  QStringList filters;
  whenDialogOpens([&](QFileDialog& dialog) {
    offered = dialog.selectedFiles().value(0);
    filters = dialog.nameFilters();
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    dialog.selectFile(directory.filePath("shop"));
    static_cast<QDialog&>(dialog).accept();  // as the dialog's own Save or Open button does
  });
  QtFileDialogs files;
  const std::string path = files.askSavePath("Q47000123.json", kJson);
  EXPECT_TRUE(offered.endsWith("Q47000123.json")) << offered.toStdString();
  EXPECT_EQ(filters, QStringList{"Settings documents (*.json)"});
  EXPECT_EQ(path, directory.filePath("shop.json").toStdString());
}

TEST(QtFileDialogs, OpenReturnsTheChosenFileAndCancelReturnsNothing) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const QString chosen = directory.filePath("설정.json");  // not ASCII: paths are UTF-8
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QtFileDialogs files;

  whenDialogOpens([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    dialog.selectFile(chosen);
    static_cast<QDialog&>(dialog).accept();  // as the dialog's own Save or Open button does
  });
  EXPECT_EQ(files.askOpenPath(kJson), chosen.toStdString());

  whenDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(files.askOpenPath(kJson), "");
}

}  // namespace
}  // namespace z3mq
