/*
 * Keeps a converter's settings and builds the engine its conversions run on. Set_Cvt_Par records
 * the projection kind and fills the engine with either a Lambert or a transverse Mercator
 * projection, each paired with an ellipsoid for geocentric work; Get_Cvt_Par reads the parameters
 * back from whichever is held. The recorded kind and the held type must agree, because the point
 * conversions choose the type to fetch by the kind. The helpers at the end supply default axes,
 * scales and zone values.
 */
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <cstring>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeoCvtEngine.h"
#include "geocvt/ParallelPacking.h"
#include "geocvt/ZoneMeridian.h"
#include "platform/FixedText.h"

using namespace qageocvt;

namespace {

struct EllipsoidAxes {
  double a;
  double b;
};

// EllipsoidKind 0 to 3: WGS84, Beijing54 (Krassowsky 1940), Xi'an1980 (IAG 1975),
// China2000 (CGCS2000).
constexpr EllipsoidAxes kEllipsoidTable[] = {
    {6378137.0, 6356752.314245179},
    {6378245.0, 6356863.018773047},
    {6378140.0, 6356755.288157528},
    {6378137.0, 6356752.3141},
};

}  // namespace

CQaGeoCvt::CQaGeoCvt() : m_engine(std::make_unique<Engine>()) {}

CQaGeoCvt::CQaGeoCvt(const CQaGeoCvt& other)
    : m_ellipsoid(other.m_ellipsoid),
      m_projection(other.m_projection),
      m_elevationId(other.m_elevationId),
      m_engine(std::make_unique<Engine>(*other.m_engine)) {
  std::memcpy(m_heightAdjustment, other.m_heightAdjustment, sizeof m_heightAdjustment);
  std::memcpy(m_filePath, other.m_filePath, sizeof m_filePath);
}

CQaGeoCvt& CQaGeoCvt::operator=(const CQaGeoCvt& other) {
  if (this == &other) return *this;
  // The new engine is allocated before any member changes, so a failed allocation leaves the
  // target as it was.
  m_engine = std::make_unique<Engine>(*other.m_engine);
  m_ellipsoid = other.m_ellipsoid;
  m_projection = other.m_projection;
  m_elevationId = other.m_elevationId;
  std::memcpy(m_heightAdjustment, other.m_heightAdjustment, sizeof m_heightAdjustment);
  std::memcpy(m_filePath, other.m_filePath, sizeof m_filePath);
  return *this;
}

// Defaulted here, where Engine is a complete type, because unique_ptr needs that to delete it.
CQaGeoCvt::~CQaGeoCvt() = default;

void CQaGeoCvt::Set_Cvt_Par(int Ellipsoid, int Projectid, double EllipsoA, double EllipsoB,
                            double ProjectOriLat, double ProjectCenMeri, double ProjectFalseEas,
                            double ProjectFalseNor, double ProjectScale, int Elevationid,
                            const char* ElevationHeiAdj) {
  m_ellipsoid = Ellipsoid;
  m_projection = Projectid;
  m_elevationId = Elevationid;

  auto engine = std::make_unique<Engine>();
  if (Projectid == kProjLambert) {
    // For Lambert the scale argument carries both standard parallels packed into one number.
    const StandardParallels parallels = unpackParallels(ProjectScale);
    const double f = lambertFlattening(EllipsoA, EllipsoB);
    Engine::Lambert lambert;
    lambert.projection.SetPrjPar(EllipsoA, f, ProjectOriLat, ProjectCenMeri, parallels.first,
                                 parallels.second, ProjectFalseEas, ProjectFalseNor);
    // Reads the axes back so that the geocentric ellipsoid uses the values the projection holds,
    // with b = a(1 - f).
    double a = 0, flattening = 0, unused = 0;
    lambert.projection.GetPrjPar(&a, &flattening, &unused, &unused, &unused, &unused, &unused,
                                 &unused);
    lambert.ellipsoid.SetEllipsoid(a, a * (1 - flattening));
    engine->engine = lambert;
  } else {
    // Kinds 0 to 3 override the caller's axes: kind 0 passed with a = 6378245 still runs on
    // 6378137. Other kinds keep them, and the scale below is likewise replaced only for
    // Gauss-Kruger and UTM.
    GetEplsDefPar(Ellipsoid, &EllipsoA, &EllipsoB, nullptr);
    GetProjDefPar(Projectid, &ProjectScale);
    CQaGeoTrans trans;
    trans.SetPrjPar(EllipsoA, EllipsoB, ProjectOriLat, ProjectCenMeri, ProjectFalseEas,
                    ProjectFalseNor, ProjectScale);
    trans.SetEllipsoid(EllipsoA, EllipsoB);
    engine->engine = trans;
  }
  m_engine = std::move(engine);

  // A null text keeps the previous height adjustment.
  if (ElevationHeiAdj) copyText(m_heightAdjustment, ElevationHeiAdj);
}

void CQaGeoCvt::Get_Cvt_Par(int* Ellipsoid, int* Projectid, double* EllipsoA, double* EllipsoB,
                            double* ProjectOriLat, double* ProjectCenMeri, double* ProjectFalseEas,
                            double* ProjectFalseNor, double* ProjectScale, int* Elevationid,
                            char* ElevationHeiAdj) const {
  *Ellipsoid = m_ellipsoid;
  *Projectid = m_projection;
  *Elevationid = m_elevationId;
  if (const auto* lambert = std::get_if<Engine::Lambert>(&m_engine->engine)) {
    double p1 = 0, p2 = 0;
    // For Lambert the EllipsoB output receives the flattening, not the semi-minor axis.
    lambert->projection.GetPrjPar(EllipsoA, EllipsoB, ProjectOriLat, ProjectCenMeri, &p1, &p2,
                                  ProjectFalseEas, ProjectFalseNor);
    *ProjectScale = packParallels(p1, p2);
  } else {
    std::get<CQaGeoTrans>(m_engine->engine)
        .GetPrjPar(EllipsoA, EllipsoB, ProjectOriLat, ProjectCenMeri, ProjectFalseEas,
                   ProjectFalseNor, ProjectScale);
  }
  // Copies the whole array whatever the text's length, so the caller's buffer must be at least
  // that large.
  if (ElevationHeiAdj) std::memcpy(ElevationHeiAdj, m_heightAdjustment, sizeof m_heightAdjustment);
}

const char* CQaGeoCvt::GetFilePN() const {
  return m_filePath;
}

void CQaGeoCvt::GetEplsDefPar(int kind, double* a, double* b, double* f) {
  if (kind < 0 || kind > 3) return;
  *a = kEllipsoidTable[kind].a;
  *b = kEllipsoidTable[kind].b;
  // For kind 0 this is 21384.6858 / 6378137, about 0.00335281. An unknown kind has already
  // returned with all outputs untouched.
  if (f) *f = (*a - *b) / *a;
}

void CQaGeoCvt::GetProjDefPar(int kind, double* scale) {
  if (kind == kProjGaussKruger) *scale = 1;
  if (kind == kProjUtm) *scale = kUtmScale;
}

void CQaGeoCvt::GetUTMDefPar(int zone, char hemisphere, double* cenMeri, double* falseNor) {
  *cenMeri = sixDegreeZoneMeridian(zone) * kPi / 180;
  *falseNor = hemisphere == 'S' ? kSouthFalseNorthing : 0;
}
