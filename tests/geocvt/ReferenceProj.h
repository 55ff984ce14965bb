// A PROJ transformation for reference values in tests (PROJ is never linked into
// the library). Angles in and out in radians as PROJ's internal API takes them.
#pragma once

#include <proj.h>

#include <string>

namespace qageocvt::test {

class ReferenceProj {
 public:
  explicit ReferenceProj(const std::string& definition);
  ReferenceProj(const ReferenceProj&) = delete;
  ReferenceProj& operator=(const ReferenceProj&) = delete;
  ~ReferenceProj();

  bool valid() const { return m_pj != nullptr; }
  PJ_COORD forward(double a, double b, double c) const;
  PJ_COORD inverse(double a, double b, double c) const;

 private:
  PJ_CONTEXT* m_ctx;
  PJ* m_pj;
};

}  // namespace qageocvt::test
