/*
 * Checks the seven-parameter conversion between two geocentric frames, in both directions. Tests
 * build a converter from a plain parameter set and read the parameters or converted points back.
 * Expected values come from hand calculation and, for the forward direction, from PROJ given the
 * same parameters in its own units. Other tests cover the static matrix product, copies and a NaN
 * shift. Each test creates its own converters, so the tests need no order among themselves.
 */
#include <qageocvt/QaPar7Cvt.h>

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include <qageocvt/QaGeoCvt.h>

#include "geocvt/GeoConstants.h"
#include "platform/FixedText.h"
#include "platform/WinFormat.h"

namespace {

// Fields stand in the order Set_Cvt_Par takes them. Omitted trailing values become zero, so {100}
// is a pure X shift. Rotations are in radians and scale is the deviation from 1: 1e-6 lengthens by
// one part per million.
struct Par7 {
  double dx = 0, dy = 0, dz = 0, rx = 0, ry = 0, rz = 0, scale = 0;
};

CQaPar7Cvt make(const Par7& p) {
  CQaPar7Cvt cvt;
  cvt.Set_Cvt_Par(p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.scale);
  return cvt;
}

Par7 parametersOf(const CQaPar7Cvt& cvt) {
  Par7 p;
  cvt.Get_Cvt_Par(&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale);
  return p;
}

// Holds exactly when the point type has nothing beyond three doubles; a new member or padding
// would stop the build here.
static_assert(sizeof(tagDPT3D) == 3 * sizeof(double));
static_assert(std::has_virtual_destructor_v<CQaPar7Cvt>);

// Comparison is exact on purpose: zero shifts, rotations and scale must not cost even a last-bit
// rounding in either direction.
TEST(QaPar7Cvt, DefaultObjectIsTheIdentityWithAnEmptyPath) {
  const CQaPar7Cvt cvt;
  EXPECT_STREQ(cvt.GetFilePN(), "");
  const double points[][3] = {{0, 0, 0}, {6378137, -1, 2.5}, {-1e7, 3e6, 4e6}};
  for (const auto& p : points) {
    double X = 0, Y = 0, Z = 0;
    cvt.Cvt_LCXYZ2WCXYZ(p[0], p[1], p[2], &X, &Y, &Z);
    EXPECT_EQ(X, p[0]);
    EXPECT_EQ(Y, p[1]);
    EXPECT_EQ(Z, p[2]);
    cvt.Cvt_WCXYZ2LCXYZ(p[0], p[1], p[2], &X, &Y, &Z);
    EXPECT_EQ(X, p[0]);
    EXPECT_EQ(Y, p[1]);
    EXPECT_EQ(Z, p[2]);
  }
}

TEST(QaPar7Cvt, ParametersComeBackBitForBit) {
  const CQaPar7Cvt cvt = make({1, 2, 3, 4e-6, 5e-6, 6e-6, 7e-6});
  const Par7 p = parametersOf(cvt);
  EXPECT_EQ(p.dx, 1);
  EXPECT_EQ(p.dy, 2);
  EXPECT_EQ(p.dz, 3);
  EXPECT_EQ(p.rx, 4e-6);
  EXPECT_EQ(p.ry, 5e-6);
  EXPECT_EQ(p.rz, 6e-6);
  EXPECT_EQ(p.scale, 7e-6);
}

// Expected values worked by hand from the transformation's formulas
// (forward v' = (1 + S) R v + D, reverse v = (1 - S) R^T v' - D).
TEST(QaPar7Cvt, SinglePointsByHand) {
  struct Case {
    const char* name;
    Par7 par;
    bool forward;
    double in[3];
    double out[3];
  };
  // The reverse is a first-order formula, not the exact inverse. With scale 1e-6 it multiplies by
  // 1 - 1e-6; dividing by 1 + 1e-6 would differ by about 6.4e-6 m, far beyond the tolerance. In
  // the last pair the origin goes forward to (100, 0, 0) but comes back as (0, 0.001, 0), because
  // 1e-5 * 100 is left in y.
  const Case cases[] = {
      {"Dx=100 forward", {100}, true, {1, 2, 3}, {101, 2, 3}},
      {"Dx=100 reverse", {100}, false, {101, 2, 3}, {1, 2, 3}},
      {"Rz=1e-5 forward", {0, 0, 0, 0, 0, 1e-5}, true, {6378137, 0, 0}, {6378137, -63.78137, 0}},
      {"Scale=1e-6 forward",
       {0, 0, 0, 0, 0, 0, 1e-6},
       true,
       {6378137, 0, 0},
       {6378143.378137, 0, 0}},
      {"Scale=1e-6 reverse",
       {0, 0, 0, 0, 0, 0, 1e-6},
       false,
       {6378137, 0, 0},
       {6378130.621863, 0, 0}},
      {"Dx=100 Rz=1e-5 forward", {100, 0, 0, 0, 0, 1e-5}, true, {0, 0, 0}, {100, 0, 0}},
      // First-order reverse: the rotation acts on the shifted point.
      {"Dx=100 Rz=1e-5 reverse", {100, 0, 0, 0, 0, 1e-5}, false, {100, 0, 0}, {0, 0.001, 0}},
  };
  for (const Case& c : cases) {
    const CQaPar7Cvt cvt = make(c.par);
    double out[3] = {};
    if (c.forward)
      cvt.Cvt_LCXYZ2WCXYZ(c.in[0], c.in[1], c.in[2], &out[0], &out[1], &out[2]);
    else
      cvt.Cvt_WCXYZ2LCXYZ(c.in[0], c.in[1], c.in[2], &out[0], &out[1], &out[2]);
    // Doubles near 6378137 lie about 9.3e-10 apart, so 1e-9 allows roughly one rounding step.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-9) << c.name << ", axis " << i;
  }
}

TEST(QaPar7Cvt, MatrixMultWritesExactlyTheProduct) {
  const double sentinel = -777;
  const double A[] = {1, 2, 3, 4, 5, 6};  // 2 x 3
  const double B[] = {7, 8, 9};           // 3 x 1
  // The product needs two elements; the other two stand guard against writes past its end.
  double P[4] = {sentinel, sentinel, sentinel, sentinel};
  CQaPar7Cvt::MatrixMult(A, B, P, 2, 3, 1);
  EXPECT_EQ(P[0], 1 * 7 + 2 * 8 + 3 * 9);
  EXPECT_EQ(P[1], 4 * 7 + 5 * 8 + 6 * 9);
  EXPECT_EQ(P[2], sentinel) << "only rows x cols elements are written";
  EXPECT_EQ(P[3], sentinel);

  // An empty sum is zero. Starting from 5 shows that the six elements really are written, and the
  // seventh is the guard.
  double Q[7] = {5, 5, 5, 5, 5, 5, sentinel};
  CQaPar7Cvt::MatrixMult(A, B, Q, 2, 0, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Q[i], 0) << "inner = 0 writes zeros, element " << i;
  EXPECT_EQ(Q[6], sentinel);

  double R[2] = {sentinel, sentinel};
  CQaPar7Cvt::MatrixMult(A, B, R, 0, 3, 1);
  CQaPar7Cvt::MatrixMult(A, B, R, 2, 3, 0);
  CQaPar7Cvt::MatrixMult(A, B, R, -1, 3, 1);
  EXPECT_EQ(R[0], sentinel) << "rows or cols <= 0 write nothing";
  EXPECT_EQ(R[1], sentinel);

  // Settles the row-major layout: 1 * 5 + 2 * 7 = 19, whereas reading both arrays by columns would
  // give 1 * 5 + 3 * 6 = 23.
  const double C[] = {1, 2, 3, 4};  // 2 x 2 times 2 x 2
  const double D[] = {5, 6, 7, 8};
  double E[4] = {};
  CQaPar7Cvt::MatrixMult(C, D, E, 2, 2, 2);
  EXPECT_EQ(E[0], 19);
  EXPECT_EQ(E[1], 22);
  EXPECT_EQ(E[2], 43);
  EXPECT_EQ(E[3], 50);
}

// A copy must carry the whole state, the file path included. The path member can
// only be written by the setting dialog, so the test writes it through the
// object's layout: the path is the last member.
TEST(QaPar7Cvt, CopiesCarryParametersAndPath) {
  CQaPar7Cvt source = make({1, 2, 3, 4e-6, 5e-6, 6e-6, 7e-6});
  const char* path = source.GetFilePN();
  // GetFilePN points into the object itself, so writing here changes the state that the copies
  // must carry. strcpy checks no bounds: the text takes 25 bytes with its terminator and has to
  // fit the member.
  char* writable = const_cast<char*>(path);
  std::strcpy(writable, "/data/params/beijing.gcd");

  const CQaPar7Cvt copy(source);
  CQaPar7Cvt assigned;
  assigned = source;
  // The cast gives both pointers one type, without which the list's type could not be deduced.
  for (const CQaPar7Cvt* c : {&copy, static_cast<const CQaPar7Cvt*>(&assigned)}) {
    const Par7 p = parametersOf(*c);
    EXPECT_EQ(p.dx, 1);
    EXPECT_EQ(p.rz, 6e-6);
    EXPECT_EQ(p.scale, 7e-6);
    EXPECT_STREQ(c->GetFilePN(), "/data/params/beijing.gcd");
    EXPECT_NE(c->GetFilePN(), source.GetFilePN()) << "a copy owns its own path";
    double X = 0, Y = 0, Z = 0, x = 0, y = 0, z = 0;
    // Converting a point also exercises whatever the conversion itself uses, beyond what the
    // getter reports.
    c->Cvt_LCXYZ2WCXYZ(6378137, 1000, 2000, &X, &Y, &Z);
    source.Cvt_LCXYZ2WCXYZ(6378137, 1000, 2000, &x, &y, &z);
    EXPECT_EQ(X, x);
    EXPECT_EQ(Y, y);
    EXPECT_EQ(Z, z);
  }
  source.Set_Cvt_Par(0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(parametersOf(copy).dx, 1) << "the copy is independent";
}

TEST(QaPar7Cvt, NonFiniteValuesPassThrough) {
  const CQaPar7Cvt cvt = make({std::nan(""), 0, 0, 0, 0, 0, 0});
  double X = 0, Y = 0, Z = 0;
  cvt.Cvt_LCXYZ2WCXYZ(1, 2, 3, &X, &Y, &Z);
  // The shift in x enters only the first coordinate, so y and z must stay exact.
  EXPECT_TRUE(std::isnan(X));
  EXPECT_EQ(Y, 2);
  EXPECT_EQ(Z, 3);
}

// PROJ's Helmert in the coordinate-frame convention and its default small-angle
// form is the same formula; PROJ takes rotations in arc-seconds and the scale in ppm.
class ProjHelmert {
 public:
  explicit ProjHelmert(const Par7& p) {
    constexpr double kArcSecondsPerRadian = 206264.80624709636;
    // Seventeen significant digits bring a double back from text unchanged, so PROJ works with the
    // same parameters and not with rounded ones.
    auto exact = [](double v) { return qageocvt::formatGeneral(v, 17); };
    const std::string definition =
        "+proj=helmert +convention=coordinate_frame +x=" + exact(p.dx) + " +y=" + exact(p.dy) +
        " +z=" + exact(p.dz) + " +rx=" + exact(p.rx * kArcSecondsPerRadian) +
        " +ry=" + exact(p.ry * kArcSecondsPerRadian) +
        " +rz=" + exact(p.rz * kArcSecondsPerRadian) + " +s=" + exact(p.scale * 1e6);
    m_pj.reset(proj_create(PJ_DEFAULT_CTX, definition.c_str()));
  }
  bool valid() const { return m_pj != nullptr; }
  PJ_XYZ forward(double x, double y, double z) const {
    return proj_trans(m_pj.get(), PJ_FWD, proj_coord(x, y, z, 0)).xyz;
  }

 private:
  // proj_destroy returns a pointer, so the deleter type is spelled out. It has to be given here,
  // since reset replaces only the object and keeps the deleter.
  std::unique_ptr<PJ, PJ* (*)(PJ*)> m_pj{nullptr, &proj_destroy};
};

TEST(QaPar7Cvt, ForwardAgreesWithProjHelmertOnTheEarthsSurface) {
  struct Case {
    const char* name;
    Par7 par;
  };
  // Magnitudes of published datum shifts (Beijing54/Xi'an80 -> WGS84 kind), and a
  // set with every sign flipped.
  const Case cases[] = {
      {"typical", {-12.6, -135.4, -65.2, 1.5e-5, -2.1e-5, 3.4e-5, 4.2e-6}},
      {"flipped", {12.6, 135.4, 65.2, -1.5e-5, 2.1e-5, -3.4e-5, -4.2e-6}},
      {"rotation only", {0, 0, 0, 4.8e-6, 4.8e-6, 4.8e-6, 0}},
  };
  CQaGeoCvt wgs84;
  for (const Case& c : cases) {
    const CQaPar7Cvt cvt = make(c.par);
    const ProjHelmert proj(c.par);
    ASSERT_TRUE(proj.valid()) << c.name;
    // Ten meridians by eleven parallels. Both steps are exact in binary, so the loop does reach
    // latitude 85.
    for (double lon = -180; lon < 180; lon += 37.5) {
      for (double lat = -85; lat <= 85; lat += 17) {
        double X = 0, Y = 0, Z = 0;
        wgs84.Cvt_LBH2CXYZ(lon * qageocvt::kDegToRad, lat * qageocvt::kDegToRad, 120.0, &X, &Y, &Z);
        double x = 0, y = 0, z = 0;
        cvt.Cvt_LCXYZ2WCXYZ(X, Y, Z, &x, &y, &z);
        const PJ_XYZ expected = proj.forward(X, Y, Z);
        EXPECT_NEAR(x, expected.x, 1e-6) << c.name << " at " << lon << ", " << lat;
        EXPECT_NEAR(y, expected.y, 1e-6) << c.name << " at " << lon << ", " << lat;
        EXPECT_NEAR(z, expected.z, 1e-6) << c.name << " at " << lon << ", " << lat;
      }
    }
  }
}

}  // namespace
