// CQaAltCvt: converts heights between a local height system and ellipsoidal
// (WGS84 geodetic) heights through a regular grid of height corrections N over
// longitude and latitude, interpolated bilinearly.
//
// Conventions: N = ellipsoidal height - local height, in the unit of the heights
// (metres as a rule). "Alt" is the local height, "Geo" the ellipsoidal one:
// Cvt_Alt2Geo adds N, Cvt_Geo2Alt subtracts it.
// The grid is held in degrees: node (i, j) lies at longitude Lon0 + i*dLon and
// latitude Lat0 + j*dLat, and its value is element j*nLon + i (rows run from the
// south, values within a row from the west). A node value of 9998 or more means
// "no value". Angles given to Set_Cvt_Par and to the queries are taken as radians
// when the longitude lies strictly within (-pi, pi) and the latitude strictly
// within (-pi/2, pi/2), and as degrees otherwise.
// Wherever the grid gives no value (no grid, a point outside its cells, a corner
// without a value) the correction is 0 and heights pass unchanged.
#pragma once

#include <vector>

#include <qageocvt/qageocvt64_export.h>

class CQaGeoCvt;
class CQaPar7Cvt;

class QAGEOCVT64_EXPORT CQaAltCvt {
 public:
  // Room of the file-path member, terminating NUL included.
  static constexpr int kTextCapacity = 256;

  CQaAltCvt();
  CQaAltCvt(const CQaAltCvt& other);
  CQaAltCvt& operator=(const CQaAltCvt& other);
  virtual ~CQaAltCvt();

  // Replaces the grid with a copy of the first nLon*nLat values (the array may be
  // the one Get_Cvt_Par handed out). A zero or negative count, a null array or a
  // grid too large to hold leaves the object with an empty grid. The file path is
  // not touched.
  void Set_Cvt_Par(double Lon0, double Lat0, double dLon, double dLat, int nLon, int nLat,
                   float* values);
  // The geometry in degrees and the object's own value array (null when empty);
  // the array stays valid until the grid is replaced or the object destroyed.
  void Get_Cvt_Par(double* Lon0, double* Lat0, double* dLon, double* dLat, int* nLon, int* nLat,
                   float** values);

  // N at a point (radians or degrees, see above); 0 where the grid gives no value.
  float Get_Alt2Geo(double lon, double lat) const;
  // -N at the point.
  float Get_Geo2Alt(double lon, double lat) const;
  // *out = h + N (local height to ellipsoidal height).
  void Cvt_Alt2Geo(double lon, double lat, double h, double* out) const;
  // *out = h - N (ellipsoidal height to local height).
  void Cvt_Geo2Alt(double lon, double lat, double h, double* out) const;

  // Path of the GeoID file last loaded or saved; valid while the object lives.
  const char* GetFilePN() const;

  // GeoID files (little-endian binary, whatever their extension).
  // Load4File: 0 when the path is null, longer than 255 characters, missing or
  // unreadable; otherwise 1 and the path is kept, and the grid is replaced only
  // when the file holds a complete one (a short or inconsistent file keeps the
  // grid as it was).
  // Save2File: 0 when the grid is empty or the file cannot be written (an existing
  // file is then left as it was); 1 when the file was written.
  int Load4File(const char* path);
  int Save2File(const char* path);

  // Edits the grid in a modal dialog; 1 on OK, 0 on Cancel or when no dialog can
  // be shown.
  int Set_Cvt_Par_ByGUI(CQaGeoCvt* source, CQaGeoCvt* destination, CQaPar7Cvt* datum);

 private:
  double m_lon0 = 0;
  double m_lat0 = 0;
  double m_dLon = 0;
  double m_dLat = 0;
  int m_nLon = 0;
  int m_nLat = 0;
  std::vector<float> m_grid;
  char m_filePath[kTextCapacity] = {};
};
