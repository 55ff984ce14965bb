// Set_Cvt_Par_ByGUI in a library built without its dialogs.
#include <qageocvt/QaGeoCvt.h>

#include "platform/Diagnostics.h"

int CQaGeoCvt::Set_Cvt_Par_ByGUI() {
  qageocvt::diag::write("QaGeoCvt64: this library was built without its dialogs\n");
  return 0;
}
