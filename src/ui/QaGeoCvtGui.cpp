// CQaGeoCvt::Set_Cvt_Par_ByGUI: the coordinate-system dialog on this converter.
#include <qageocvt/QaGeoCvt.h>

#include <exception>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/FixedText.h"
#include "ui/DialogFrame.h"
#include "ui/EllipseTypeDlg.h"

// Returns 1 only after OK; cancelling, a frame that is not ready and an exception all give 0.
// Exceptions are logged and stop here, so they do not reach the caller.
int CQaGeoCvt::Set_Cvt_Par_ByGUI() {
  using namespace qageocvt::ui;
  try {
    // Declared before the dialog, so it is destroyed after the dialog that uses its owner window.
    DialogFrame frame;
    if (!frame.ready()) return 0;
    CEllipseTypeDlg dialog(frame.owner());
    dialog.readFrom(*this);
    if (dialog.DoModal() != CEllipseTypeDlg::kIdOk) return 0;
    dialog.writeTo(*this);
    qageocvt::copyText(m_filePath, dialog.pathText().c_str());
    return 1;
  } catch (const std::exception& error) {
    qageocvt::diag::write(std::string("QaGeoCvt64: the coordinate-system dialog failed: ") +
                          error.what() + "\n");
  } catch (...) {
    qageocvt::diag::write("QaGeoCvt64: the coordinate-system dialog failed\n");
  }
  return 0;
}
