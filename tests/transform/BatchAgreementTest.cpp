// The Transformer's batch path against its scalar path, point by point: every
// step (geodetic, transverse Mercator / Gauss-Kruger / UTM, Lambert, geocentric,
// the three seven-parameter directions, the height grid) over grids of inputs
// that reach the projections' limits, the poles and beyond, and NaN / infinite
// inputs, on every Highway target this CPU runs. Expected values: the scalar
// path of the same object (Transformer::transform on one point), which
// TransformerTest checks against the classes' own calls.
#include <gtest/gtest.h>
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <hwy/highway.h>
#include <hwy/targets.h>

#include "support/HighwayTargets.h"
#include "transform/BatchKernels.h"

namespace {

using qageocvt::DatumDirection;
using qageocvt::HeightStep;
using qageocvt::PointStatus;
using qageocvt::Transformer;
using qageocvt::test::availableTargets;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Agreement: 1e-14 rad on degrees; on lengths 1e-9 m, or four units in the
// last place of the earth's radius or the value, whichever is larger: the vector
// sin / cos / atan2 (SLEEF, 1 ulp) and the C library's differ in the last bit,
// and one unit in the last place of a coordinate of 6400 km is 0.9e-9 m.
// The Lambert forward's ρ = ρ₀ exp(n (ln t - ln t₀)) turns the last-bit
// differences of its logarithms into relative ones of ρ: up to 20 units over
// these grids (points 40000 km out, or south of the equator on a northern cone).
constexpr double kMetres = 1e-9;
constexpr double kUlps = 4;
constexpr double kLambertUlps = 32;
constexpr double kEarthRadius = 6.4e6;
constexpr double kDegrees = 1e-14 / kDeg;

struct System {
  const char* name;
  CQaGeoCvt cvt;
  enum class Inputs { degrees, plane, geocentric } inputs;
  double falseEasting = 0, falseNorthing = 0;
  double ulps = kUlps;  // as a destination
};

CQaGeoCvt make(int ellipsoid, int projection, double a, double b, double lat0, double lon0,
               double fe, double fn, double scale) {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(ellipsoid, projection, a, b, lat0, lon0, fe, fn, scale, 0, nullptr);
  return cvt;
}

std::vector<System> systems() {
  return {
      {"WGS84 geodetic", make(0, 0, 0, 0, 0, 0, 0, 0, 0), System::Inputs::degrees},
      {"WGS84 UTM 50N", make(0, 3, 0, 0, 0, 117 * kDeg, 500000, 0, 0.9996), System::Inputs::plane,
       500000, 0},
      {"WGS84 UTM 19S", make(0, 3, 0, 0, 0, -69 * kDeg, 500000, 1e7, 0.9996), System::Inputs::plane,
       500000, 1e7},
      {"Beijing54 GK 3-degree 39", make(1, 2, 0, 0, 0, 117 * kDeg, 39500000, 0, 1),
       System::Inputs::plane, 39500000, 0},
      {"Xian80 TM origin 30N, lon0 179E", make(2, 1, 0, 0, 30 * kDeg, 179 * kDeg, 100, -50, 0.9999),
       System::Inputs::plane, 100, -50},
      {"user-defined ellipsoid, code 7 (acts as TM)",
       make(4, 7, 6378000, 6356000, 0, -3 * kDeg, 0, 0, 1), System::Inputs::plane, 0, 0},
      {"Beijing54 Lambert 25/47",
       make(1, 4, 6378245, 6356863.018773047, 0, 105 * kDeg, 0, 0, 2500000047),
       System::Inputs::plane, 0, 0, kLambertUlps},
      {"WGS84 geocentric", make(0, 5, 0, 0, 0, 0, 0, 0, 0), System::Inputs::geocentric},
      {"China2000 geocentric", make(3, 5, 0, 0, 0, 0, 0, 0, 0), System::Inputs::geocentric},
  };
}

struct Points {
  std::vector<double> x, y, z;
  void add(double a, double b, double c) {
    x.push_back(a);
    y.push_back(b);
    z.push_back(c);
  }
};

// Inputs in the source's own coordinates: grids to and past the limits, and
// NaN / infinite values in each coordinate.
Points inputsFor(const System& s) {
  Points p;
  const double heights[] = {0, 523.25, -80};
  if (s.inputs == System::Inputs::degrees) {
    const double lats[] = {-95, -90, -89.9999999, -85, -45.5, -10, 0, 1e-12, 22.5, 40.1, 89.99, 90};
    for (double lon = -200; lon <= 200; lon += 7.3)
      for (double lat : lats) p.add(lon, lat, heights[p.x.size() % 3]);
    for (double lon : {116.0, 117.0, 117 + 1e-11, 126.0, 127.1, -63.0, -69.0, 179.99, -179.99})
      for (double lat : lats) p.add(lon, lat, heights[p.x.size() % 3]);
  } else if (s.inputs == System::Inputs::plane) {
    const double offsets[] = {0,   5e-5, -5e-5, 1e3,  -2e4,  1.5e5, -3e5, 6.5e5, -1e6,
                              2e6, -4e6, 6e6,   -1e7, 1.3e7, 2.1e7, 4e7,  -4.1e7};
    for (double de : offsets)
      for (double dn : offsets)
        p.add(s.falseEasting + de, s.falseNorthing + dn, heights[p.x.size() % 3]);
  } else {
    CQaGeoCvt ellipsoid = make(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (double lon = -180; lon <= 180; lon += 11.7)
      for (double lat = -90; lat <= 90; lat += 7.5)
        for (double h : {0.0, 8848.0, -6.0e6, 3.6e7}) {
          double X, Y, Z;
          ellipsoid.Cvt_LBH2CXYZ(lon * kDeg, lat * kDeg, h, &X, &Y, &Z);
          p.add(X, Y, Z);
        }
    for (double Z : {-6.4e6, 0.0, 1e-3, 6.4e6}) p.add(0, 0, Z);
    p.add(1e-300, 0, 6356752);
  }
  const double good[3] = {p.x[p.x.size() / 2], p.y[p.y.size() / 2], p.z[p.z.size() / 2]};
  for (int coordinate = 0; coordinate < 3; ++coordinate)
    for (double bad : {kNaN, kInf, -kInf}) {
      double v[3] = {good[0], good[1], good[2]};
      v[coordinate] = bad;
      p.add(v[0], v[1], v[2]);
    }
  return p;
}

// Both values and their difference, for a failure message.
std::string both(double batch, double scalar) {
  char text[128];
  std::snprintf(text, sizeof text, " batch %.17g scalar %.17g (difference %.3g)", batch, scalar,
                batch - scalar);
  return text;
}

// Within the absolute tolerance, or within ulps units in the last place of the
// larger of the value and the earth's radius.
bool same(double batch, double scalar, double absolute, double ulps) {
  if (std::isinf(scalar)) return batch == scalar;
  const double relative =
      ulps * std::numeric_limits<double>::epsilon() * std::max(std::fabs(scalar), kEarthRadius);
  return std::fabs(batch - scalar) <= std::max(absolute, relative);
}

// Converts the points both ways and compares; returns the number of converted
// points so that a case cannot pass by failing every point.
std::size_t expectAgreement(const Transformer& t, const Points& in, const std::string& label,
                            double ulps = kUlps) {
  const std::size_t n = in.x.size();
  Points batch = in;
  std::vector<PointStatus> status(n);
  const std::size_t converted = t.transform(batch.x, batch.y, batch.z, status);
  std::size_t scalarConverted = 0;
  const double planeTolerance = t.destinationInDegrees() ? kDegrees : kMetres;
  const double planeUlps = t.destinationInDegrees() ? 0 : ulps;
  for (std::size_t i = 0; i < n; ++i) {
    double x = in.x[i], y = in.y[i], z = in.z[i];
    const PointStatus expected = t.transform(&x, &y, &z);
    scalarConverted += expected == PointStatus::converted;
    // Only built for a failure message.
    auto row = [&] {
      return label + " point " + std::to_string(i) + " (" + std::to_string(in.x[i]) + ", " +
             std::to_string(in.y[i]) + ", " + std::to_string(in.z[i]) + ")";
    };
    EXPECT_EQ(status[i], expected) << row() << ": batch " << qageocvt::describe(status[i])
                                   << " / scalar " << qageocvt::describe(expected);
    EXPECT_TRUE(same(batch.x[i], x, planeTolerance, planeUlps))
        << row() << " x" << both(batch.x[i], x);
    EXPECT_TRUE(same(batch.y[i], y, planeTolerance, planeUlps))
        << row() << " y" << both(batch.y[i], y);
    EXPECT_TRUE(same(batch.z[i], z, kMetres, kUlps)) << row() << " z" << both(batch.z[i], z);
  }
  EXPECT_EQ(converted, scalarConverted) << label;
  return converted;
}

CQaPar7Cvt examplePar7() {
  CQaPar7Cvt par7;
  par7.Set_Cvt_Par(-15.79619659390301, 154.3970684716478, 82.30098346015438, -5.799612076890548e-6,
                   4.300463002997890e-6, -9.700228102778958e-6, -2.799578358136934e-6);
  return par7;
}

// Over every pair of example systems, with each datum direction and without.
// Zones far apart share no point, but every source converts some of its points.
void expectAgreementOnEveryPair(const std::string& target) {
  const std::vector<System> all = systems();
  const CQaPar7Cvt par7 = examplePar7();
  for (const System& source : all) {
    const Points in = inputsFor(source);
    std::size_t converted = 0;
    for (const System& destination : all) {
      const std::string pair = target + ": " + source.name + " -> " + destination.name;
      converted +=
          expectAgreement(Transformer(source.cvt, destination.cvt), in, pair, destination.ulps);
      for (DatumDirection direction :
           {DatumDirection::sourceToDestination, DatumDirection::sourceToDestinationFirstOrder,
            DatumDirection::destinationToSource})
        converted +=
            expectAgreement(Transformer(source.cvt, destination.cvt, &par7, direction, nullptr,
                                        HeightStep::toLocal),
                            in, pair + " with par7 " + std::to_string(static_cast<int>(direction)),
                            destination.ulps);
    }
    EXPECT_GT(converted, in.x.size()) << target << ": " << source.name;
  }
}

TEST(BatchAgreement, EveryPairOfSystemsOnEveryTargetTheCpuRuns) {
  const std::vector<std::int64_t> targets = availableTargets();
  ASSERT_FALSE(targets.empty());
  for (std::int64_t target : targets) {
    hwy::SetSupportedTargetsForTest(target);
    const std::string name = hwy::TargetName(target);
    ASSERT_EQ(std::string(qageocvt::batch::kernelTarget()), name);
    expectAgreementOnEveryPair(name);
  }
  hwy::SetSupportedTargetsForTest(0);
}

TEST(BatchAgreement, NonFiniteInputsComeBackAsFailedPoints) {
  const std::vector<System> all = systems();
  for (const System& source : all) {
    const Points in = inputsFor(source);
    const std::size_t firstBad = in.x.size() - 9;  // the NaN / infinite rows
    for (const System& destination : all) {
      const Transformer t(source.cvt, destination.cvt);
      Points batch = in;
      std::vector<PointStatus> status(in.x.size());
      t.transform(batch.x, batch.y, batch.z, status);
      for (std::size_t i = firstBad; i < in.x.size(); ++i) {
        EXPECT_NE(status[i], PointStatus::converted)
            << source.name << " -> " << destination.name << " row " << i << " (" << in.x[i] << ", "
            << in.y[i] << ", " << in.z[i] << ") came back (" << batch.x[i] << ", " << batch.y[i]
            << ", " << batch.z[i] << ")";
        EXPECT_TRUE(std::isinf(batch.x[i]) && std::isinf(batch.y[i]) && std::isinf(batch.z[i]))
            << source.name << " -> " << destination.name << " row " << i;
      }
    }
  }
}

TEST(BatchAgreement, HeightGridStepBothWaysOnEveryTarget) {
  std::vector<float> values;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i)
      values.push_back(static_cast<float>(10 + (115 + i) / 100.0 + (38 + j) / 1000.0));
  // Nodes without a value: the no-value mark, NaN, -inf, and nodes beyond the
  // 1000 m that a geoid can reach.
  values[3 * 5 + 2] = 9999;
  values[1 * 5 + 0] = std::numeric_limits<float>::quiet_NaN();
  values[0 * 5 + 4] = -std::numeric_limits<float>::infinity();
  values[2 * 5 + 3] = 5000;
  values[4 * 5 + 1] = -3e38f;
  CQaAltCvt grid;
  grid.Set_Cvt_Par(115, 38, 1, 1, 5, 5, values.data());
  // A grid of one column has no cell: every point is refused.
  CQaAltCvt column;
  column.Set_Cvt_Par(115, 38, 1, 1, 1, 5, values.data());
  const CQaGeoCvt geodetic = make(0, 0, 0, 0, 0, 0, 0, 0, 0);
  const CQaGeoCvt utm = make(0, 3, 0, 0, 0, 117 * kDeg, 500000, 0, 0.9996);
  Points in;
  for (double lon = 113.9; lon < 120.5; lon += 0.37)
    for (double lat = 36.9; lat < 43.5; lat += 0.41) in.add(lon, lat, 100);
  for (double lon : {114.0, 115.0, 117.0, 119.0})  // on the nodes and the last column
    for (double lat : {37.0, 38.0, 40.0, 42.0}) in.add(lon, lat, 100);
  for (std::int64_t target : availableTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    const std::string name = hwy::TargetName(target);
    for (HeightStep step : {HeightStep::toLocal, HeightStep::toEllipsoidal}) {
      const std::string label =
          name + (step == HeightStep::toLocal ? " toLocal" : " toEllipsoidal");
      EXPECT_GT(expectAgreement(Transformer(geodetic, utm, nullptr,
                                            DatumDirection::sourceToDestination, &grid, step),
                                in, "grid " + label),
                0u);
      EXPECT_EQ(expectAgreement(Transformer(geodetic, utm, nullptr,
                                            DatumDirection::sourceToDestination, &column, step),
                                in, "one-column grid " + label),
                0u);
    }
  }
  hwy::SetSupportedTargetsForTest(0);
}

TEST(BatchAgreement, StridedRecordsAndBlockEdges) {
  // Interleaved x, y, z, status records, counts around the block size.
  struct Record {
    double x, y, z;
    PointStatus status;
  };
  const CQaGeoCvt gk = make(1, 2, 0, 0, 0, 117 * kDeg, 500000, 0, 1);
  const CQaGeoCvt utm = make(0, 3, 0, 0, 0, 117 * kDeg, 500000, 0, 0.9996);
  const Transformer t(gk, utm);
  for (std::size_t count : {std::size_t{1}, std::size_t{7}, qageocvt::batch::kBlockSize - 1,
                            qageocvt::batch::kBlockSize, qageocvt::batch::kBlockSize + 3}) {
    std::vector<Record> records(count);
    for (std::size_t i = 0; i < count; ++i)
      records[i] = {300000.0 + 997 * i, 4e6 + 1e4 * i, 50.0 + i, PointStatus::notFinite};
    records[count / 2].x = kNaN;
    std::vector<Record> batch = records;
    const std::size_t converted =
        t.transform(count, &batch[0].x, sizeof(Record), &batch[0].y, sizeof(Record), &batch[0].z,
                    sizeof(Record), &batch[0].status, sizeof(Record));
    std::size_t expectedConverted = 0;
    for (std::size_t i = 0; i < count; ++i) {
      Record r = records[i];
      r.status = t.transform(&r.x, &r.y, &r.z);
      expectedConverted += r.status == PointStatus::converted;
      const std::string row = "count " + std::to_string(count) + " record " + std::to_string(i);
      EXPECT_EQ(batch[i].status, r.status) << row;
      EXPECT_TRUE(same(batch[i].x, r.x, kMetres, kUlps)) << row << " x" << both(batch[i].x, r.x);
      EXPECT_TRUE(same(batch[i].y, r.y, kMetres, kUlps)) << row << " y" << both(batch[i].y, r.y);
      EXPECT_TRUE(same(batch[i].z, r.z, kMetres, kUlps)) << row << " z" << both(batch[i].z, r.z);
    }
    EXPECT_EQ(converted, expectedConverted) << count;
  }
}

}  // namespace
