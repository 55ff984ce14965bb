// The parameter sets of the converters, read back as plain values for tests.
#pragma once

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include <gtest/gtest.h>

#include <cmath>

namespace qageocvt::test {

// The eleven values of CQaGeoCvt::Get_Cvt_Par; unset fields show as NaN / -1.
struct GeoCvtParameters {
  int ellipsoid = -1, projection = -1, elevationId = -1;
  double a = NAN, b = NAN, lat0 = NAN, lon0 = NAN, fe = NAN, fn = NAN, scale = NAN;
  char heightFile[CQaGeoCvt::kTextCapacity] = "untouched";
};

inline GeoCvtParameters parametersOf(const CQaGeoCvt& cvt) {
  GeoCvtParameters p;
  cvt.Get_Cvt_Par(&p.ellipsoid, &p.projection, &p.a, &p.b, &p.lat0, &p.lon0, &p.fe, &p.fn, &p.scale,
                  &p.elevationId, p.heightFile);
  return p;
}

// Every value equal, to the last bit.
inline void expectSameParameters(const GeoCvtParameters& x, const GeoCvtParameters& y,
                                 const char* what) {
  EXPECT_EQ(x.ellipsoid, y.ellipsoid) << what;
  EXPECT_EQ(x.projection, y.projection) << what;
  EXPECT_EQ(x.a, y.a) << what;
  EXPECT_EQ(x.b, y.b) << what;
  EXPECT_EQ(x.lat0, y.lat0) << what;
  EXPECT_EQ(x.lon0, y.lon0) << what;
  EXPECT_EQ(x.fe, y.fe) << what;
  EXPECT_EQ(x.fn, y.fn) << what;
  EXPECT_EQ(x.scale, y.scale) << what;
  EXPECT_EQ(x.elevationId, y.elevationId) << what;
  EXPECT_STREQ(x.heightFile, y.heightFile) << what;
}

// Dx, Dy, Dz, Rx, Ry, Rz, Scale.
struct Par7 {
  double v[7];
};

inline Par7 parametersOf(const CQaPar7Cvt& cvt) {
  Par7 p{};
  cvt.Get_Cvt_Par(&p.v[0], &p.v[1], &p.v[2], &p.v[3], &p.v[4], &p.v[5], &p.v[6]);
  return p;
}

}  // namespace qageocvt::test
