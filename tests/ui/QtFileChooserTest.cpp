// The Qt side of the seam: the file chooser as it is set up for a request, and
// Qt's own texts in Chinese.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "support/TempDir.h"
#include "ui/FileChooser.h"
#include "ui/QtDialogSeam.h"
#include "ui/UiLanguage.h"

using namespace qageocvt::ui;
using qageocvt::test::TempDir;

namespace {

// The path is split first and the remaining fields of the request are set afterwards, so the tests
// differ only in path and mode. The caller owns the chooser, which is not shown yet.
std::unique_ptr<QFileDialog> chooserFor(const std::string& pathText, FileChooserMode mode) {
  FileChooserRequest request = prepareFileChooser(pathText);
  request.mode = mode;
  request.title = "Load From File..";
  request.defaultExtension = kGcdExtension;
  request.filter = kGcdFilter;
  return makeFileChooser(request);
}

// Finds the name field by the object name it has in Qt's own widget dialog. If there is none, the
// marker text makes the comparison fail readably instead of using a null pointer.
QString typedName(const QFileDialog& chooser) {
  auto* edit = chooser.findChild<QLineEdit*>("fileNameEdit");
  return edit ? edit->text() : QString("(no name field)");
}

TEST(QtFileChooser, ProposesOnlyTheNameAfterASeparator) {
  TempDir dir;
  const struct {
    std::string path;
    const char* proposed;
    const char* why;
  } rows[] = {
      {"utm50.gcd", "", "figure: a bare name is the initial folder, no name proposed"},
      {dir.file("utm50.gcd"), "utm50.gcd", "figure: the name after the last separator"},
      {"", "", "figure: empty path"},
  };
  for (const auto& row : rows)
    for (const FileChooserMode mode : {FileChooserMode::open, FileChooserMode::save}) {
      // A new chooser for each mode, so that no name or folder carries over from the case before.
      const auto chooser = chooserFor(row.path, mode);
      EXPECT_EQ(typedName(*chooser).toStdString(), row.proposed)
          << "'" << row.path << "' (" << row.why << ")";
    }
  EXPECT_EQ(chooserFor(dir.file("utm50.gcd"), FileChooserMode::open)->directory().absolutePath(),
            QString::fromStdString(dir.path()));
}

TEST(QtFileChooser, LoadReturnsATypedNameThatDoesNotExist) {
  TempDir dir;
  const auto chooser = chooserFor(dir.file("old.gcd"), FileChooserMode::open);
  // An existing-files-only chooser would answer a missing name with a box of its own.
  ASSERT_NE(chooser->fileMode(), QFileDialog::ExistingFile);
  chooser->show();
  auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  // The field already proposes old.gcd. The path expected below ends in missing.gcd alone, so the
  // typed text has to replace the proposal and not be added to it.
  name->setFocus();
  QTest::keyClicks(name, "missing");
  QTest::keyClick(name, Qt::Key_Return);
  // The key events are delivered synchronously, so the result can be read at once without running
  // a modal loop.
  EXPECT_EQ(chooser->result(), QDialog::Accepted);
  ASSERT_EQ(chooser->selectedFiles().size(), 1);
  EXPECT_EQ(chooser->selectedFiles().front().toStdString(), dir.file("missing.gcd"))
      << "the default extension is added";
}

TEST(QtFileChooser, EachFilterIsShownOnce) {
  const auto chooser = chooserFor("", FileChooserMode::open);
  auto* types = chooser->findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 2);
  EXPECT_EQ(types->itemText(0).toStdString(), "Gcd File(*.gcd)") << "figure";
  EXPECT_EQ(types->itemText(1).toStdString(), "All File(*.*)") << "figure";
  // A stored filter ends in a second pair of brackets that holds the pattern in use. The list
  // shows "Gcd File(*.gcd)" for the stored "Gcd File(*.gcd) (*.gcd)".
  EXPECT_EQ(chooser->nameFilters().join(";;").toStdString(),
            "Gcd File(*.gcd) (*.gcd);;All File(*.*) (*)")
      << "the patterns that select stay";
}

TEST(QtFileChooser, QtsOwnTextsFollowTheChineseLanguage) {
  // Both helpers build a new window on each call, so the text comes from the translators installed
  // at that moment.
  const auto okText = [] {
    QMessageBox box(QMessageBox::NoIcon, "Error", "text", QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text().toStdString();
  };
  const auto lookIn = [] {
    const auto chooser = chooserFor("", FileChooserMode::open);
    auto* label = chooser->findChild<QLabel*>("lookInLabel");
    return label ? label->text().toStdString() : std::string("(no label)");
  };
  const std::string englishOk = okText();
  const std::string englishLookIn = lookIn();
  EXPECT_EQ(englishOk, "OK");
  EXPECT_EQ(englishLookIn, "Look in:");
  {
    // The scope has to end before the last two checks, which expect the English texts read above
    // to be back.
    TranslationScope chinese(UiLanguage::simplifiedChinese);
    ASSERT_TRUE(chinese.loaded());
    ASSERT_TRUE(chinese.qtLoaded()) << "Qt's translations (qt6-translations-l10n)";
    // Qt 6.4 qtbase_zh_CN.qm
    EXPECT_EQ(okText(), "确定") << "the message box's standard button";
    EXPECT_EQ(lookIn(), "查找范围：") << "the file chooser";
  }
  EXPECT_EQ(okText(), englishOk) << "removed with the library's translation";
  EXPECT_EQ(lookIn(), englishLookIn);
}

}  // namespace
