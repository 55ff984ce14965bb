/*
 * Tries a parameter set on a temporary projection engine and turns the first refusal into a
 * parameter name and a reason. parameterSetProblem tests in a fixed order: finite values, the size
 * of the semi-major axis, the engine's status bits and, for kinds other than Lambert, the
 * flattening. coordinateSystemFileProblem brings a file's section into the same argument form and
 * ends in parameterSetProblem, but tests the Lambert parallels singly beforehand, because packing
 * would hide a bad one.
 */
#include "geocvt/ParameterSetCheck.h"

#include <qageocvt/QaGeoCvt.h>

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeoCvtSection.h"
#include "geocvt/Lambert2SP.h"
#include "geocvt/ParallelPacking.h"
#include "geocvt/QaGeoTrans.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

// The largest parallel the packing carries, exclusive.
constexpr double kPackedParallelLimit = 1000;

// Rows are searched from the top, so a table's order decides which problem is named when a status
// has several bits.
struct BitKey {
  int bit;
  const char* key;
  const char* reason;
};

constexpr BitKey kTransverseMercatorBits[] = {
    {CQaGeoTrans::kSemiMajor, "EllipsoA", "the semi-major axis is not above 0"},
    {CQaGeoTrans::kSemiMinor, "EllipsoB", "the semi-minor axis is not above 0"},
    {CQaGeoTrans::kMinorAboveMajor, "EllipsoB", "the semi-minor axis exceeds the semi-major axis"},
    {CQaGeoTrans::kOriginLatitude, "ProjectOriLat", "the origin latitude lies beyond 90 degrees"},
    {CQaGeoTrans::kCentralMeridian, "ProjectCenMeri",
     "the central meridian lies outside -180 to 360 degrees"},
    {CQaGeoTrans::kScaleFactor, "ProjectScale", "the scale factor is missing or outside 0.3 to 3"},
};

// Two zero parallels set both kBothParallelsZero and kOppositeParallels; the row for zeros stands
// first so that the narrower reason is given.
constexpr BitKey kLambertBits[] = {
    {CLambert2SP::kSemiMajor, "EllipsoA", "the semi-major axis is not above 0"},
    {CLambert2SP::kFlattening, "LambertFInvs",
     "the flattening is not between 1/350 and 1/250 (a value above 1 is taken as a semi-minor "
     "axis)"},
    {CLambert2SP::kOriginLatitude, "ProjectOriLat", "the origin latitude lies at or beyond a pole"},
    {CLambert2SP::kFirstParallel, "LambertStdPar1", "the parallel lies at or beyond a pole"},
    {CLambert2SP::kSecondParallel, "LambertStdPar2", "the parallel lies at or beyond a pole"},
    {CLambert2SP::kBothParallelsZero, "LambertStdPar1", "both parallels are 0"},
    {CLambert2SP::kOppositeParallels, "LambertStdPar1",
     "the parallels are symmetric about the equator (no cone)"},
    {CLambert2SP::kCentralMeridian, "ProjectCenMeri",
     "the central meridian lies outside -180 to 360 degrees"},
    {CLambert2SP::kScaleFactor, "LambertStdPar1", "the parallels give no usable cone"},
};

// A status bit without a row yields nothing, which reads as accepted, so a new set-up bit in an
// engine needs a row in its table.
template <std::size_t N>
std::optional<ParameterProblem> firstBit(int status, const BitKey (&table)[N]) {
  for (const BitKey& b : table)
    if (status & b.bit) return ParameterProblem{b.key, b.reason};
  return std::nullopt;
}

// Has to run ahead of the range tests: NaN makes each < and > comparison false and so would set no
// bit there.
std::optional<ParameterProblem> notFinite(const char* key, double value) {
  if (std::isfinite(value)) return std::nullopt;
  return ParameterProblem{key, "not a finite number (" + formatGeneral(value, 15) + ")"};
}

std::optional<ParameterProblem> semiMajorProblem(double a) {
  if (a > kMaxSemiMajorAxis)
    return ParameterProblem{"EllipsoA", "the semi-major axis " + formatGeneral(a, 15) +
                                            " m is larger than any mapped body"};
  return std::nullopt;
}

// The projection series hold their stated accuracy on the earth's reference
// ellipsoids, whose flattenings lie between 1/350 and 1/250 (Everest 1/300.8,
// Airy 1/299.3, Krassowsky 1/298.3, Clarke 1880 1/293.5): the range the Lambert
// kind already asks for. Axes outside it are a slip (b typed in km, a minor
// axis of 10 m), not an ellipsoid the formulas serve.
std::optional<ParameterProblem> flatteningProblem(double a, double b) {
  // WGS84 gives 6378137 / 21384.7 = 298.26, b typed in km gives about 1.001, and a sphere divides
  // by 0 to infinity.
  const double inverseFlattening = a / (a - b);
  if (servesInverseFlattening(inverseFlattening)) return std::nullopt;
  return ParameterProblem{"EllipsoB", "the axes " + formatGeneral(a, 15) + " m and " +
                                          formatGeneral(b, 15) +
                                          " m give a flattening outside 1/350 to 1/250"};
}

}  // namespace

std::optional<ParameterProblem> parameterSetProblem(int Ellipsoid, int Projectid, double EllipsoA,
                                                    double EllipsoB, double ProjectOriLat,
                                                    double ProjectCenMeri, double ProjectFalseEas,
                                                    double ProjectFalseNor, double ProjectScale) {
  const bool lambert = Projectid == kProjLambert;
  // The Lambert kind skips these calls because its EllipsoB carries the flattening and its
  // ProjectScale the packed parallels. The parameters are copies, so what is written to them stays
  // inside this check.
  if (!lambert) {
    CQaGeoCvt::GetEplsDefPar(Ellipsoid, &EllipsoA, &EllipsoB, nullptr);
    CQaGeoCvt::GetProjDefPar(Projectid, &ProjectScale);
  }
  const bool planeProjection = Projectid != kProjGeodetic && Projectid != kProjGeocentric;
  // The first bad entry is the one reported. A kind without a plane projection has its scale
  // entered as 0, so that an unused non-finite one is not named.
  const std::pair<const char*, double> values[] = {
      {"EllipsoA", EllipsoA},
      {lambert ? "LambertFInvs" : "EllipsoB", EllipsoB},
      {"ProjectOriLat", ProjectOriLat},
      {"ProjectCenMeri", ProjectCenMeri},
      {"ProjectFalseEas", ProjectFalseEas},
      {"ProjectFalseNor", ProjectFalseNor},
      {lambert ? "LambertStdPar1" : "ProjectScale", planeProjection ? ProjectScale : 0},
  };
  for (const auto& [key, value] : values)
    if (auto problem = notFinite(key, value)) return problem;
  if (auto problem = semiMajorProblem(EllipsoA)) return problem;

  if (lambert) {
    const double f = lambertFlattening(EllipsoA, EllipsoB);
    // Parallels 40 and 50 arrive as 4000000050: floor(40000.0005) / 1000 gives 40, and taking away
    // 4000000 * 1000 leaves 50.
    const StandardParallels parallels = unpackParallels(ProjectScale);
    CLambert2SP engine;
    return firstBit(engine.SetPrjPar(EllipsoA, f, ProjectOriLat, ProjectCenMeri, parallels.first,
                                     parallels.second, ProjectFalseEas, ProjectFalseNor),
                    kLambertBits);
  }
  // The geodetic and geocentric kinds use the axes only; the transverse Mercator
  // block's other values play no part in their conversions.
  CQaGeoTrans engine;
  const int status = engine.SetPrjPar(EllipsoA, EllipsoB, planeProjection ? ProjectOriLat : 0,
                                      planeProjection ? ProjectCenMeri : 0, ProjectFalseEas,
                                      ProjectFalseNor, planeProjection ? ProjectScale : 1);
  if (auto problem = firstBit(status, kTransverseMercatorBits)) return problem;
  // Comes after the status bits so that an axis at or below 0, or b above a, is named as such and
  // not as a bad flattening.
  return flatteningProblem(EllipsoA, EllipsoB);
}

std::optional<ParameterProblem> coordinateSystemFileProblem(const char* path) {
  // The null test must stay first, since the tests after it use the path.
  if (path == nullptr || !pathExists(path) || !firstNonBlankIs(path, '[')) return std::nullopt;
  const auto doc = IniDocument::read(path);
  if (!doc) return std::nullopt;
  const GeoCvtSection s = readGeoCvtSection(*doc);
  double a = s.a, b = s.b, scale = s.scale;
  if (s.projection == kProjLambert) {
    const std::pair<const char*, double> parallels[] = {{"LambertStdPar1", s.stdPar1Deg},
                                                        {"LambertStdPar2", s.stdPar2Deg}};
    for (const auto& [key, value] : parallels) {
      if (auto problem = notFinite(key, value)) return problem;
      // Packing 40 and -10 would give 3999999990, which unpacks as 39.999 and 990, so a later
      // message would name values that the file does not contain.
      if (value < 0 || value >= kPackedParallelLimit)
        return ParameterProblem{
            key, "the parallel " + formatGeneral(value, 15) +
                     " cannot be stored: the packed parallels run from 0 up to 1000 degrees "
                     "(southern Lambert systems are not supported)"};
    }
    // This call gets the address of b, so the flattening is assigned after it and cannot be
    // overwritten. parameterSetProblem makes no such call for Lambert, so a must be settled here.
    CQaGeoCvt::GetEplsDefPar(s.ellipsoid, &a, &b, nullptr);
    b = s.lambertF;
    scale = packParallels(s.stdPar1Deg, s.stdPar2Deg);
  }
  // The two angles become radians here, while the parallels inside scale stay in degrees.
  return parameterSetProblem(s.ellipsoid, s.projection, a, b, s.oriLatDeg * kDegToRad,
                             s.cenMeriDeg * kDegToRad, s.falseEasting, s.falseNorthing, scale);
}

}  // namespace qageocvt
