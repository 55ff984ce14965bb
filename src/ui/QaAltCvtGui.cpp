// CQaAltCvt::Set_Cvt_Par_ByGUI: the height-grid dialog on this grid. The grid that
// the dialog confirms reaches the object through the named GeoID file, which the
// object loads after OK.
#include <qageocvt/QaAltCvt.h>

#include <exception>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/FixedText.h"
#include "ui/DialogFrame.h"
#include "ui/GeoAltDlg.h"

// The three converters are accepted for the interface's sake and not used.
int CQaAltCvt::Set_Cvt_Par_ByGUI(CQaGeoCvt*, CQaGeoCvt*, CQaPar7Cvt*) {
  using namespace qageocvt::ui;
  try {
    DialogFrame frame;
    if (!frame.ready()) return 0;
    CGeoAltDlg dialog(frame.owner());
    dialog.readFrom(*this);
    if (dialog.DoModal() != CGeoAltDlg::kIdOk) return 0;
    qageocvt::copyText(m_filePath, dialog.filePath().c_str());
    Load4File(m_filePath);
    return 1;
  } catch (const std::exception& error) {
    qageocvt::diag::write(std::string("QaGeoCvt64: the height-grid dialog failed: ") +
                          error.what() + "\n");
  } catch (...) {
    qageocvt::diag::write("QaGeoCvt64: the height-grid dialog failed\n");
  }
  return 0;
}
