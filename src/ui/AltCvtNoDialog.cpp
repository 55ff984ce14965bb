// CQaAltCvt::Set_Cvt_Par_ByGUI until the height-grid dialog exists.
#include <qageocvt/QaAltCvt.h>

#include "platform/Diagnostics.h"

int CQaAltCvt::Set_Cvt_Par_ByGUI(CQaGeoCvt*, CQaGeoCvt*, CQaPar7Cvt*) {
  qageocvt::diag::write("QaGeoCvt64: the height-grid dialog is not available in this build\n");
  return 0;
}
