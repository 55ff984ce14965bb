// Collects the library's diagnostic text for the life of the object.
#pragma once

#include <string>

namespace qageocvt::test {

class CapturedDiagnostics {
 public:
  CapturedDiagnostics();
  CapturedDiagnostics(const CapturedDiagnostics&) = delete;
  CapturedDiagnostics& operator=(const CapturedDiagnostics&) = delete;
  ~CapturedDiagnostics();

  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
};

}  // namespace qageocvt::test
