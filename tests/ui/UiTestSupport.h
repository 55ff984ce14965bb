// Helpers of the dialog tests: the offscreen QApplication of the test program,
// finding controls by id, and acting on them as a person would.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

class QComboBox;
class QLineEdit;

namespace qageocvt::test {

// The control with the given id inside a dialog; throws when there is none.
template <typename T>
T* control(const QWidget& dialog, int id) {
  T* found = dialog.findChild<T*>(QString::number(id));
  if (!found) throw std::runtime_error("no control " + std::to_string(id));
  return found;
}

void click(const QWidget& dialog, int id);
void type(const QWidget& dialog, int id, const QString& text);
QString fieldText(const QWidget& dialog, int id);
// Chooses an entry of a drop-down list as a person does (the list's activated
// signal follows).
void choose(const QWidget& dialog, int id, int index);
QString listText(const QWidget& dialog, int id);
bool enabled(const QWidget& dialog, int id);
bool checked(const QWidget& dialog, int id);

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

 private:
  std::string m_name;
  std::string m_old;
  bool m_had;
};

}  // namespace qageocvt::test
