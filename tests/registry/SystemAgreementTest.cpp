// The library's own formulas on systems named by EPSG code agree with PROJ's
// conversions between the same registered systems: 0.1 mm within 3 degrees of
// the central meridian, both ways. PROJ is the reference only; the library's
// results never come from it.
#include <gtest/gtest.h>

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "conversion/Conversion.h"
#include "geocvt/GeoConstants.h"
#include "registry/SystemInput.h"

namespace {

constexpr double kToleranceMetres = 1e-4;
// Metres per radian of latitude, rounded up: angle differences as lengths.
constexpr double kMetresPerRadian = 6.4e6;

struct AgreementCase {
  const char* system;      // the projected (or geocentric) system
  const char* geographic;  // its geographic system, the points' own
  double centralMeridianDeg;
  double latitudesDeg[3];
  const char* what;
};

const AgreementCase kCases[] = {
    {"EPSG:4547", "EPSG:4490", 114, {18, 32, 53}, "CGCS2000 3-degree GK CM 114E"},
    {"EPSG:4526", "EPSG:4490", 114, {18, 32, 53}, "CGCS2000 3-degree GK zone 38 (zone in FE)"},
    {"EPSG:4508", "EPSG:4490", 111, {18, 32, 53}, "CGCS2000 6-degree GK CM 111E"},
    {"EPSG:4498", "EPSG:4490", 117, {18, 32, 53}, "CGCS2000 6-degree GK zone 20 (zone in FE)"},
    {"EPSG:2435", "EPSG:4214", 114, {18, 32, 53}, "Beijing 1954 3-degree GK CM 114E"},
    {"EPSG:2415", "EPSG:4214", 117, {18, 32, 53}, "Beijing 1954 3-degree GK zone 39"},
    {"EPSG:2383", "EPSG:4610", 114, {18, 32, 53}, "Xian 1980 3-degree GK CM 114E"},
    {"EPSG:2362", "EPSG:4610", 114, {18, 32, 53}, "Xian 1980 3-degree GK zone 38"},
    {"EPSG:32650", "EPSG:4326", 117, {0.5, 30, 70}, "WGS 84 UTM 50N"},
    {"EPSG:32750", "EPSG:4326", 117, {-0.5, -30, -70}, "WGS 84 UTM 50S"},
    {"EPSG:2154", "EPSG:4171", 3, {42, 46.5, 51}, "RGF93 Lambert-93 (Lambert 2SP)"},
    {"+proj=lcc +lat_1=30 +lat_0=30 +lon_0=105 +k_0=1 +ellps=WGS84 +type=crs", "EPSG:4326", 105,
     {22, 30, 41}, "Lambert 1SP with k = 1 (both parallels at 30N)"},
    {"EPSG:4978", "EPSG:4326", 0, {-60, 10, 80}, "WGS 84 geocentric"},
};

// PROJ's conversion from the geographic system to the other, longitude first.
struct Reference {
  Reference(const char* from, const char* to)
      : ctx(proj_context_create()), pj(proj_create_crs_to_crs(ctx, from, to, nullptr)) {
    if (pj != nullptr) {
      PJ* normalized = proj_normalize_for_visualization(ctx, pj);
      proj_destroy(pj);
      pj = normalized;
    }
  }
  ~Reference() {
    proj_destroy(pj);
    proj_context_destroy(ctx);
  }
  PJ_CONTEXT* ctx;
  PJ* pj;
};

TEST(SystemAgreement, AgreesWithProjWithinATenthOfAMillimetre) {
  double worst = 0;
  for (const AgreementCase& row : kCases) {
    qageocvt::ConversionSystem system;
    std::string error;
    ASSERT_TRUE(qageocvt::loadSystem(row.system, &system, &error)) << row.system << ": " << error;
    const bool geocentric = std::string(row.system) == "EPSG:4978";
    Reference reference(row.geographic, row.system);
    ASSERT_NE(reference.pj, nullptr) << row.system;
    for (const double lat : row.latitudesDeg) {
      for (const double offset : {-3.0, -1.7, 0.0, 0.4, 3.0}) {
        const double lon = row.centralMeridianDeg + offset, h = 120.5;
        const PJ_COORD expected = proj_trans(reference.pj, PJ_FWD, proj_coord(lon, lat, h, 0));
        double x = 0, y = 0, z = 0;
        const double L = lon * qageocvt::kDegToRad, B = lat * qageocvt::kDegToRad;
        // The geocentric kind's projected coordinates are X, Y, Z.
        const int ok = system.cvt.Cvt_LBH2Prj(L, B, h, &x, &y, &z);
        ASSERT_EQ(ok, 1) << row.what << " at " << lon << ", " << lat;
        const double d = std::hypot(x - expected.xyz.x, y - expected.xyz.y,
                                    geocentric ? z - expected.xyz.z : 0.0);
        worst = std::max(worst, d);
        EXPECT_LE(d, kToleranceMetres)
            << row.what << " forward at " << lon << ", " << lat << ": library " << x << ", " << y
            << ", PROJ " << expected.xyz.x << ", " << expected.xyz.y;

        // Back from PROJ's coordinates to the point.
        double L2 = 0, B2 = 0, h2 = 0;
        const int back = system.cvt.Cvt_Prj2LBH(expected.xyz.x, expected.xyz.y,
                                                geocentric ? expected.xyz.z : h, &L2, &B2, &h2);
        ASSERT_EQ(back, 1) << row.what;
        const double dBack = std::hypot((L2 - L) * std::cos(B) * kMetresPerRadian,
                                        (B2 - B) * kMetresPerRadian, geocentric ? h2 - h : 0.0);
        worst = std::max(worst, dBack);
        EXPECT_LE(dBack, kToleranceMetres) << row.what << " inverse at " << lon << ", " << lat;
      }
    }
  }
  RecordProperty("worst_difference_m", std::to_string(worst));
  std::printf("worst difference against PROJ: %.3g m\n", worst);
}

}  // namespace
