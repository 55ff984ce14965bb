// The seven-parameter transformation: matrices, point conversions, MatrixMult.
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Formulas-inl.h"
#include "datum/Par7Model.h"
#include "simd/ScalarKit.h"

CQaPar7Cvt::CQaPar7Cvt() = default;
CQaPar7Cvt::CQaPar7Cvt(const CQaPar7Cvt& other) = default;
CQaPar7Cvt& CQaPar7Cvt::operator=(const CQaPar7Cvt& other) = default;
CQaPar7Cvt::~CQaPar7Cvt() = default;

// Stores the shifts and the scale as given and turns the three angles into a matrix and its
// transpose, so the conversions need no trigonometry or matrix building for each point.
void CQaPar7Cvt::Set_Cvt_Par(double Dx, double Dy, double Dz, double Rx, double Ry, double Rz,
                             double Scale) {
  m_dx = Dx;
  m_dy = Dy;
  m_dz = Dz;
  m_scale = Scale;
  double forward[kMatrixSize];
  qageocvt::par7model::rotation(Rx, Ry, Rz, 1, forward);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      m_forward[row * 3 + col] = forward[row * 3 + col];
      // The reverse matrix is the transpose: row 0, column 1 of the forward matrix lands at index
      // 3 here.
      m_reverse[col * 3 + row] = forward[row * 3 + col];
    }
  }
}

// The angles have no fields of their own. They are read back from three off-diagonal elements of
// the forward matrix, so this depends on where and in what form rotation() places them.
void CQaPar7Cvt::Get_Cvt_Par(double* Dx, double* Dy, double* Dz, double* Rx, double* Ry, double* Rz,
                             double* Scale) const {
  *Dx = m_dx;
  *Dy = m_dy;
  *Dz = m_dz;
  *Rx = m_forward[1 * 3 + 2];
  *Ry = m_forward[2 * 3 + 0];
  *Rz = m_forward[0 * 3 + 1];
  *Scale = m_scale;
}

void CQaPar7Cvt::Cvt_LCXYZ2WCXYZ(double x, double y, double z, double* X, double* Y,
                                 double* Z) const {
  const auto p = qageocvt::scalar::par7::toWorld<qageocvt::ScalarKit>(m_forward, {m_dx, m_dy, m_dz},
                                                                      m_scale, {x, y, z});
  *X = p.x;
  *Y = p.y;
  *Z = p.z;
}

void CQaPar7Cvt::Cvt_WCXYZ2LCXYZ(double X, double Y, double Z, double* x, double* y,
                                 double* z) const {
  // The shifts and the scale are passed as stored, neither negated nor inverted; of the stored
  // values only the matrix differs from the forward call.
  const auto p = qageocvt::scalar::par7::toLocal<qageocvt::ScalarKit>(m_reverse, {m_dx, m_dy, m_dz},
                                                                      m_scale, {X, Y, Z});
  *x = p.x;
  *y = p.y;
  *z = p.z;
}

// Row-major product of A (rows x inner) and B (inner x cols). P is written while A and B are still
// being read, so it must not overlap them. For 2 x 3 times 3 x 1, P[1] is A[3] B[0] + A[4] B[1] +
// A[5] B[2].
void CQaPar7Cvt::MatrixMult(const double* A, const double* B, double* P, int rows, int inner,
                            int cols) {
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < cols; ++k) {
      double sum = 0;
      for (int l = 0; l < inner; ++l) sum += A[i * inner + l] * B[l * cols + k];
      P[i * cols + k] = sum;
    }
  }
}

const char* CQaPar7Cvt::GetFilePN() const {
  return m_filePath;
}
