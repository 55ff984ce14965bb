// CQaPar7Cvt: a seven-parameter similarity transformation between two geocentric
// Cartesian systems, LC (local) and WC (WGS84), applied to single points.
//
// Parameters, always in this order: Dx, Dy, Dz (metres), Rx, Ry, Rz (radians),
// Scale (dimensionless difference from unity, 1e-6 = 1 ppm, applied as 1 + Scale).
//
// Convention: coordinate-frame rotation (EPSG method 9607) in its small-angle
// form; the angles are matrix elements, with no sine or cosine:
//   [X]   [Dx]               [  1   Rz  -Ry ] [x]
//   [Y] = [Dy] + (1 + Scale) [ -Rz   1   Rx ] [y]      (LC -> WC, forward)
//   [Z]   [Dz]               [  Ry  -Rx   1 ] [z]
// The reverse (WC -> LC) is the same formula with all seven parameters negated:
// a first-order inverse whose round trip is exact only up to terms of the order
// of rotation x shift and Scale x shift (about 1 mm for 100 m and 1e-5 rad).
//
// Operations that can fail return 1 for success and 0 for failure; result
// pointers must be valid. No exception leaves the library.
#pragma once

#include <qageocvt/qageocvt64_export.h>

// One point: three doubles, densely packed in arrays (geocentric metres here).
struct tagDPT3D {
  double x;
  double y;
  double z;
};
static_assert(sizeof(tagDPT3D) == 24, "tagDPT3D is three packed doubles");

// How Set_Cvt_Par_ByGCPEx drops gross errors.
enum QaPar7Detect {
  QaPar7DetectNone = 0,      // one pass over all points
  QaPar7DetectTwoSigma = 1,  // the rule of Set_Cvt_Par_ByGCP with detect != 0
  QaPar7DetectSnooping = 2,  // data snooping: one point per pass, largest normalised residual
};

// The precision of a least-squares solution (Set_Cvt_Par_ByGCPEx), from the
// residuals of the m points used: sigma0 = sqrt(v'v / (3m - 7)), each parameter's
// standard deviation sigma0 * sqrt(diagonal of the inverse normal matrix),
// propagated from the linear unknowns to the seven parameters.
struct QaPar7Precision {
  double sigma0;             // a-posteriori standard deviation of unit weight, metres
  int redundancy;            // 3m - 7
  int pointsUsed;            // m
  double std[7];             // Dx, Dy, Dz (m), Rx, Ry, Rz (rad), Scale (dimensionless)
  double correlation[7][7];  // of the seven parameters, same order; 1 on the diagonal
};

class QAGEOCVT64_EXPORT CQaPar7Cvt {
 public:
  // Room of the file-path member, terminating NUL included.
  static constexpr int kTextCapacity = 256;

  // The identity transformation with an empty file path.
  CQaPar7Cvt();
  CQaPar7Cvt(const CQaPar7Cvt& other);
  CQaPar7Cvt& operator=(const CQaPar7Cvt& other);
  virtual ~CQaPar7Cvt();

  // Replaces all seven parameters and rebuilds both matrices. Values are not
  // checked: non-finite values are stored and pass through the conversions.
  void Set_Cvt_Par(double Dx, double Dy, double Dz, double Rx, double Ry, double Rz, double Scale);
  // The seven values back, bit for bit as set.
  void Get_Cvt_Par(double* Dx, double* Dy, double* Dz, double* Rx, double* Ry, double* Rz,
                   double* Scale) const;

  // Forward, LC -> WC.
  void Cvt_LCXYZ2WCXYZ(double x, double y, double z, double* X, double* Y, double* Z) const;
  // Reverse, WC -> LC (first-order inverse of the forward transformation).
  void Cvt_WCXYZ2LCXYZ(double X, double Y, double Z, double* x, double* y, double* z) const;
  // Reverse, WC -> LC, exact: the forward formula solved for (x, y, z), so that
  // a forward-then-reverse round trip returns the start point up to rounding.
  void Cvt_WCXYZ2LCXYZExact(double X, double Y, double Z, double* x, double* y, double* z) const;

  // P = A * B for dense row-major matrices: A is rows x inner, B inner x cols,
  // P rows x cols and must not overlap A or B. With inner <= 0 every element of
  // P is set to 0; with rows <= 0 or cols <= 0 nothing is written.
  static void MatrixMult(const double* A, const double* B, double* P, int rows, int inner,
                         int cols);

  // Path of the parameter file last accepted in the setting dialog (empty by
  // default); valid while the object lives.
  const char* GetFilePN() const;

  // Least-squares solution from count (at least 3) control points known in both
  // systems, so that Cvt_LCXYZ2WCXYZ maps each LC point onto its WC point.
  // detect != 0 drops gross errors in repeated passes. The residual listing goes
  // to the diagnostics sink. 0 (object unchanged, nothing listed) for a null
  // array or fewer than 3 points. Collinear or repeated points are not detected.
  int Set_Cvt_Par_ByGCP(const tagDPT3D* lcPoints, const tagDPT3D* wcPoints, int count, int detect);
  // The same solution with a choice of gross-error rule (a QaPar7Detect value;
  // others count as QaPar7DetectNone), and its precision into *precision when
  // that is not null. Snooping drops, one per pass, the point whose largest
  // normalised residual |v| / (sigma0 sqrt(q_vv)) exceeds criticalValue (3.29
  // for alpha = 0.001), while more than 4 points remain. Same results and
  // failures as Set_Cvt_Par_ByGCP otherwise.
  int Set_Cvt_Par_ByGCPEx(const tagDPT3D* lcPoints, const tagDPT3D* wcPoints, int count, int detect,
                          double criticalValue, QaPar7Precision* precision);

  // The seven-parameter file: INI section "Param7Inf" (keys Dx, Dy, Dz, Rx, Ry,
  // Rz, Scale; values "%.15e" with three-digit exponents), or, read only, the
  // older binary layout (a file not beginning with '[': seven little-endian
  // doubles at bytes 136 to 191). Missing keys read as 0.
  // Load4File: 1 when the parameters were set from the file; 0, with the object
  // unchanged, when the file does not exist, cannot be read, or is a binary file
  // shorter than 192 bytes.
  // Save2File: 1 when the file was written (other sections and keys kept); 0
  // when it could not be, the file then left as it was.
  // Neither records the path in the object.
  int Load4File(const char* path);
  int Save2File(const char* path) const;

  // Edits the parameters in a modal dialog; 1 on OK, 0 on Cancel or when no
  // dialog can be shown.
  int Set_Cvt_Par_ByGUI();

 private:
  static constexpr int kMatrixSize = 9;

  double m_dx = 0;
  double m_dy = 0;
  double m_dz = 0;
  double m_forward[kMatrixSize] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
  double m_reverse[kMatrixSize] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // transpose of m_forward
  double m_scale = 0;
  char m_filePath[kTextCapacity] = {};
};
