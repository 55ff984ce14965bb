// CQaPar7Cvt::Cvt_WCXYZ2LCXYZExact: the forward transformation solved for the LC
// point. The small-angle matrix is M = I - [w]x with w = (Rx, Ry, Rz), whose
// inverse is (I + [w]x + w w^T) / (1 + |w|^2) (Rodrigues' form of a rotation
// vector; check by multiplying out, [w]x w = 0 and [w]x^2 = w w^T - |w|^2 I), so
//   x = (r + w x r + w (w . r)) / ((1 + |w|^2)(1 + Scale)),  r = X - D.
#include <qageocvt/QaPar7Cvt.h>

void CQaPar7Cvt::Cvt_WCXYZ2LCXYZExact(double X, double Y, double Z, double* x, double* y,
                                      double* z) const {
  const double wx = m_forward[1 * 3 + 2];  // Rx
  const double wy = m_forward[2 * 3 + 0];  // Ry
  const double wz = m_forward[0 * 3 + 1];  // Rz
  const double rx = X - m_dx, ry = Y - m_dy, rz = Z - m_dz;
  const double dot = wx * rx + wy * ry + wz * rz;
  const double divisor = (1 + wx * wx + wy * wy + wz * wz) * (1 + m_scale);
  *x = (rx + (wy * rz - wz * ry) + wx * dot) / divisor;
  *y = (ry + (wz * rx - wx * rz) + wy * dot) / divisor;
  *z = (rz + (wx * ry - wy * rx) + wz * dot) / divisor;
}
