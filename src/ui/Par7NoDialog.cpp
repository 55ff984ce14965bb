// CQaPar7Cvt::Set_Cvt_Par_ByGUI until the seven-parameter dialog is built.
#include <qageocvt/QaPar7Cvt.h>

#include "platform/Diagnostics.h"

int CQaPar7Cvt::Set_Cvt_Par_ByGUI() {
  qageocvt::diag::write("QaGeoCvt64: the seven-parameter dialog is not available in this build\n");
  return 0;
}
