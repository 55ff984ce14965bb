/*
 * Gives the dialog tests one QApplication for the whole run and lets them read and drive widgets
 * by numeric id. The helpers look widgets up through control(), which throws on an unknown id or a
 * wrong widget type, so a mistake ends the test instead of reaching a null pointer.
 */
#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qageocvt::test {
namespace {

// The test program's QApplication on the offscreen platform, for all tests.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt picks its platform while QApplication is built, so this must come first. A value already
    // set wins, which allows a run on a real display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    m_application = std::make_unique<QApplication>(m_argc, m_argv);
  }
  void TearDown() override { m_application.reset(); }

 private:
  char m_name[9] = "ui_tests";
  // QApplication keeps referring to argc and argv, so they are members that outlive it.
  char* m_argv[2] = {m_name, nullptr};
  int m_argc = 1;
  std::unique_ptr<QApplication> m_application;
};

// Registered during static initialisation, ahead of RUN_ALL_TESTS; googletest takes ownership and
// deletes the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

void click(const QWidget& dialog, int id) {
  QTest::mouseClick(control<QAbstractButton>(dialog, id), Qt::LeftButton);
}

void type(const QWidget& dialog, int id, const QString& text) {
  // Setting the text sends no key events, so disabled fields can be filled too.
  control<QLineEdit>(dialog, id)->setText(text);
}

QString fieldText(const QWidget& dialog, int id) {
  return control<QLineEdit>(dialog, id)->text();
}

void choose(const QWidget& dialog, int id, int index) {
  auto* list = control<QComboBox>(dialog, id);
  list->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, so handlers tied to that signal need it sent by hand.
  emit list->activated(index);
}

QString listText(const QWidget& dialog, int id) {
  return control<QComboBox>(dialog, id)->currentText();
}

bool enabled(const QWidget& dialog, int id) {
  return control<QWidget>(dialog, id)->isEnabled();
}

bool checked(const QWidget& dialog, int id) {
  return control<QAbstractButton>(dialog, id)->isChecked();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  const char* old = std::getenv(name);
  // Remembers unset apart from empty, so the destructor can restore either.
  m_had = old != nullptr;
  if (old) m_old = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (m_had)
    setenv(m_name.c_str(), m_old.c_str(), 1);
  else
    unsetenv(m_name.c_str());
}

}  // namespace qageocvt::test
