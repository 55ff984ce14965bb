/*
 * Points the library's diagnostic sink at this object's string during its lifetime; destruction
 * clears the sink, restoring no earlier one.
 */
#include "support/CapturedDiagnostics.h"

#include <qageocvt/QaDiagnostics.h>

namespace qageocvt::test {

CapturedDiagnostics::CapturedDiagnostics() {
  QaGeoCvt_SetDiagnosticSink(
      [](const char* text, void* context) { static_cast<std::string*>(context)->append(text); },
      &m_text);
}

CapturedDiagnostics::~CapturedDiagnostics() {
  QaGeoCvt_SetDiagnosticSink(nullptr, nullptr);
}

}  // namespace qageocvt::test
