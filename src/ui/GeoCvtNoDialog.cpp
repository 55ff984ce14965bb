// The Set_Cvt_Par_ByGUI calls of a library built without its dialogs.
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "platform/Diagnostics.h"

namespace {
constexpr const char* kNoDialogs = "QaGeoCvt64: this library was built without its dialogs\n";
}  // namespace

// Reports failure by its 0 and leaves the object's parameters untouched.
int CQaGeoCvt::Set_Cvt_Par_ByGUI() {
  qageocvt::diag::write(kNoDialogs);
  return 0;
}

// The pointers stay unnamed because nothing reads them, so null is acceptable here too.
int CQaAltCvt::Set_Cvt_Par_ByGUI(CQaGeoCvt*, CQaGeoCvt*, CQaPar7Cvt*) {
  qageocvt::diag::write(kNoDialogs);
  return 0;
}

int CQaPar7Cvt::Set_Cvt_Par_ByGUI() {
  qageocvt::diag::write(kNoDialogs);
  return 0;
}
