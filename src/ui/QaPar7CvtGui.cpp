// CQaPar7Cvt::Set_Cvt_Par_ByGUI: the seven-parameter dialog on this object.
#include <qageocvt/QaPar7Cvt.h>

#include <exception>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/FixedText.h"
#include "ui/DialogFrame.h"
#include "ui/Par7Dlg.h"

// The dialog works on its own copies, so this object changes only after OK. The result is then 1,
// and otherwise 0, also when an exception was caught and logged.
int CQaPar7Cvt::Set_Cvt_Par_ByGUI() {
  using namespace qageocvt::ui;
  try {
    DialogFrame frame;
    if (!frame.ready()) return 0;
    CPar7Dlg dialog(frame.owner());
    dialog.readFrom(*this);
    if (dialog.DoModal() != CPar7Dlg::kIdOk) return 0;
    dialog.writeTo(*this);
    // The path may come from a load or save inside the dialog, not only from readFrom.
    qageocvt::copyText(m_filePath, dialog.pathText().c_str());
    return 1;
  } catch (const std::exception& error) {
    qageocvt::diag::write(std::string("QaGeoCvt64: the seven-parameter dialog failed: ") +
                          error.what() + "\n");
  } catch (...) {
    qageocvt::diag::write("QaGeoCvt64: the seven-parameter dialog failed\n");
  }
  return 0;
}
