// CQaGeoCvt: one coordinate reference system (ellipsoid + map projection) and the
// point conversions between its projected, geodetic and geocentric coordinates.
//
// Conventions: angles are radians at every interface, except the projected
// coordinates of the geodetic kind (0), which are degrees; lengths are metres.
// L is longitude, B latitude, H ellipsoidal height. Operations that can fail
// return 1 for success and 0 for failure; no exception leaves the library.
#pragma once

#include <memory>

#include <qageocvt/qageocvt64_export.h>

namespace qageocvt {
struct EngineAccess;  // the library's own view of a converter's engine
}

// The ellipsoid codes: 0 WGS84, 1 Beijing54, 2 Xi'an1980, 3 China2000; any other
// code keeps the axes given by the caller (4 is "UserDefine").
// The projection codes: 0 geodetic longitude/latitude in degrees, 1 transverse
// Mercator, 2 Gauss-Kruger (scale 1), 3 UTM (scale 0.9996), 4 Lambert conformal
// conic with two standard parallels, 5 geocentric XYZ; any other code acts as 1.
class QAGEOCVT64_EXPORT CQaGeoCvt {
 public:
  // Room of the two text members, terminating NUL included.
  static constexpr int kTextCapacity = 256;

  CQaGeoCvt();
  CQaGeoCvt(const CQaGeoCvt& other);
  CQaGeoCvt& operator=(const CQaGeoCvt& other);
  virtual ~CQaGeoCvt();

  // Replaces the parameter set and builds a new projection engine. Parameters that
  // the engine rejects leave it at its defaults; nothing is reported. For the
  // Lambert kind EllipsoB is the flattening (a value above 1 is taken as a
  // semi-minor axis, 0 as WGS84's) and ProjectScale packs the two standard
  // parallels in degrees as floor(P1 * 100000) * 1000 + P2. ElevationHeiAdj may be
  // null (kept as it is); a longer text than 255 characters is cut at 255.
  void Set_Cvt_Par(int Ellipsoid, int Projectid, double EllipsoA, double EllipsoB,
                   double ProjectOriLat, double ProjectCenMeri, double ProjectFalseEas,
                   double ProjectFalseNor, double ProjectScale, int Elevationid,
                   const char* ElevationHeiAdj);
  // The eleven values back, in the same order; ElevationHeiAdj may be null, else
  // it needs room for kTextCapacity characters.
  void Get_Cvt_Par(int* Ellipsoid, int* Projectid, double* EllipsoA, double* EllipsoB,
                   double* ProjectOriLat, double* ProjectCenMeri, double* ProjectFalseEas,
                   double* ProjectFalseNor, double* ProjectScale, int* Elevationid,
                   char* ElevationHeiAdj) const;
  // Path of the parameter file last loaded or saved; valid while the object lives.
  const char* GetFilePN() const;

  // Table look-ups. Kinds 0 to 3 write a, b and (when f is not null) the
  // flattening; other kinds write nothing.
  static void GetEplsDefPar(int kind, double* a, double* b, double* f);
  // Kind 2 writes 1, kind 3 writes 0.9996, other kinds write nothing.
  static void GetProjDefPar(int kind, double* scale);
  // *cenMeri = (6 * zone - 3) degrees, in radians: the meridian of 6-degree zones
  // numbered eastward from Greenwich (zone 50 gives 297 degrees), not of UTM's
  // zones numbered from 180 degrees west (6 * zone - 183). *falseNor = 10000000
  // for hemisphere 'S', else 0.
  static void GetUTMDefPar(int zone, char hemisphere, double* cenMeri, double* falseNor);

  // Geodetic <-> geocentric on the converter's ellipsoid; always 1. For the
  // geocentric kind (5) both copy their inputs unchanged.
  int Cvt_LBH2CXYZ(double L, double B, double H, double* X, double* Y, double* Z) const;
  int Cvt_CXYZ2LBH(double X, double Y, double Z, double* L, double* B, double* H) const;

  // Geodetic <-> projected coordinates of this system. On 0 the height output is
  // untouched and the first two hold whatever the engine wrote.
  int Cvt_LBH2Prj(double L, double B, double H, double* x, double* y, double* z) const;
  int Cvt_Prj2LBH(double x, double y, double z, double* L, double* B, double* H) const;

  // The coordinate-system parameter file (INI section "GeoCvtInf").
  // Load4File: 1 when the parameters were read and set; 0 when the file is
  // missing or is not such a text file (the object is then unchanged).
  // Save2File: 1 when the file was written; 0 when it could not be (the file is
  // then left as it was). Paths longer than 255 characters are refused with 0.
  int Load4File(const char* path);
  int Save2File(const char* path);

  // WGS84 east-north-up tangent plane at the origin (L0, B0, H0). The inverse
  // solves the geodetic latitude to the last bit and takes the height along the
  // normal; a non-finite input gives non-finite results. Each thread keeps the
  // sine, cosine and radius of the last origin latitude it was given, so that
  // runs of points about one origin do not recompute them.
  static void Cvt_LBH2TPC_WGS84(double L, double B, double H, double L0, double B0, double H0,
                                double* E, double* N, double* U);
  // Inverse. Bs is not used; a point on the origin's meridian (E = 0) keeps the
  // height Hs. Points must lie within 90° of longitude of the origin.
  static void Cvt_TPC2LBH_WGS84(double E, double N, double U, double Bs, double Hs, double L0,
                                double B0, double H0, double* L, double* B, double* H);

  // Edits the parameter set in a modal dialog (angles shown in degrees); 1 on OK,
  // 0 on Cancel, which leaves the converter and its path as they were. The dialog
  // runs on the calling thread, which must be the thread of the host's
  // QApplication, or the main thread when the host has none (the library then
  // creates its own); elsewhere, or without a display, it returns 0 and writes a
  // diagnostic line.
  int Set_Cvt_Par_ByGUI();

 private:
  friend struct qageocvt::EngineAccess;
  struct Engine;

  int m_ellipsoid = 0;
  int m_projection = 0;
  int m_elevationId = 0;
  char m_heightAdjustment[kTextCapacity] = {};
  char m_filePath[kTextCapacity] = {};
  std::unique_ptr<Engine> m_engine;
};
