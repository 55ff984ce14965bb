/*
 * Runs one PROJ transformation forward or inverse in a context of its own. The context must be
 * created before the transformation and destroyed after it, which member order and destructor
 * ensure.
 */
#include "ReferenceProj.h"

namespace qageocvt::test {

ReferenceProj::ReferenceProj(const std::string& definition)
    : m_ctx(proj_context_create()), m_pj(proj_create(m_ctx, definition.c_str())) {}

ReferenceProj::~ReferenceProj() {
  proj_destroy(m_pj);
  proj_context_destroy(m_ctx);
}

PJ_COORD ReferenceProj::forward(double a, double b, double c) const {
  return proj_trans(m_pj, PJ_FWD, proj_coord(a, b, c, 0));
}

PJ_COORD ReferenceProj::inverse(double a, double b, double c) const {
  return proj_trans(m_pj, PJ_INV, proj_coord(a, b, c, 0));
}

}  // namespace qageocvt::test
