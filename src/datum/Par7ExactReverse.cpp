// CQaPar7Cvt::Cvt_WCXYZ2LCXYZExact: the forward transformation solved for the LC
// point (Par7Formulas-inl.h).
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Formulas-inl.h"
#include "simd/ScalarKit.h"

// Works from m_forward, whose off-diagonal terms carry the rotations, because the formula inverts
// that matrix itself. A Scale of -1 would make its divisor zero.
void CQaPar7Cvt::Cvt_WCXYZ2LCXYZExact(double X, double Y, double Z, double* x, double* y,
                                      double* z) const {
  using qageocvt::ScalarKit;
  const auto p = qageocvt::scalar::par7::toLocalExact<ScalarKit>(m_forward, {m_dx, m_dy, m_dz},
                                                                 m_scale, {X, Y, Z});
  *x = p.x;
  *y = p.y;
  *z = p.z;
}
