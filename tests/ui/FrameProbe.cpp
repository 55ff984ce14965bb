// A host without a QApplication of its own, for the frame tests: calls
// Set_Cvt_Par_ByGUI on the main thread ("main": twice, choosing Beijing54 and OK
// through a scripted seam) or from another thread ("thread"), and prints what came
// back. Diagnostic lines are printed with a "diag: " prefix.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>

#include <qageocvt/QaDiagnostics.h>
#include <qageocvt/QaGeoCvt.h>

#include "ScriptedSeam.h"

namespace {

void okWithBeijing54(QDialog& dialog) {
  if (auto* radio = dialog.findChild<QAbstractButton*>("1012")) radio->click();
  if (auto* ok = dialog.findChild<QAbstractButton*>("1")) ok->click();
}

}  // namespace

int main(int argc, char** argv) {
  QaGeoCvt_SetDiagnosticSink([](const char* text, void*) { std::printf("diag: %s", text); },
                             nullptr);
  const bool fromThread = argc > 1 && std::strcmp(argv[1], "thread") == 0;
  qageocvt::test::ScriptedSeam seam;
  seam.onModal(okWithBeijing54);
  seam.onModal(okWithBeijing54);
  CQaGeoCvt cvt;
  int result = -1;
  if (fromThread) {
    std::thread([&] { result = cvt.Set_Cvt_Par_ByGUI(); }).join();
    std::printf("result=%d app=%d\n", result, QCoreApplication::instance() != nullptr);
    return 0;
  }
  result = cvt.Set_Cvt_Par_ByGUI();
  int ellipsoid = -1, projection = -1, elevation = -1;
  double unused = 0;
  cvt.Get_Cvt_Par(&ellipsoid, &projection, &unused, &unused, &unused, &unused, &unused, &unused,
                  &unused, &elevation, nullptr);
  if (result == 0) {
    std::printf("result=0 unchanged=%d\n", ellipsoid == 0 && projection == 0);
    return 0;
  }
  const QCoreApplication* first = QCoreApplication::instance();
  const int second = cvt.Set_Cvt_Par_ByGUI();
  std::printf("result=%d ellipsoid=%d result=%d same-app=%d numeric-locale=%s\n", result, ellipsoid,
              second, first != nullptr && QCoreApplication::instance() == first,
              std::setlocale(LC_NUMERIC, nullptr));
  return 0;
}
