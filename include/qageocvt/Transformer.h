// qageocvt::Transformer: the whole conversion chain between two coordinate
// systems, on single points or on arrays.
//
//   source plane -> geodetic -> geocentric -> [seven parameters] -> geocentric
//     -> geodetic -> destination plane -> [height-correction grid]
//
// Without seven parameters, between two systems on one ellipsoid (neither of
// them geocentric), the geodetic coordinates go straight on, without the round
// trip through X, Y, Z (which gives them back up to rounding); longitudes are
// brought into [-180, 180] degrees as that round trip brings them.
// The object copies the systems, parameters and grid it is built from, is
// immutable afterwards and may be shared between threads. Converting allocates
// nothing per point. Coordinates follow CQaGeoCvt: the plane coordinates of the
// geodetic kind are degrees (longitude, latitude), all others metres.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#if __cplusplus >= 202002L && __has_include(<span>)
#include <span>
#endif

#include <qageocvt/qageocvt64_export.h>

class CQaAltCvt;
class CQaGeoCvt;
class CQaPar7Cvt;

namespace qageocvt {

// What happened to one point; every value but converted names the step that
// rejected it, and such a point's coordinates are set to infinity.
enum class PointStatus : std::uint8_t {
  converted = 0,
  latitudeOutOfRange,   // a geodetic source latitude beyond 90 degrees
  sourceRejected,       // the source projection cannot invert the point
  notFinite,            // a value on the way is not finite
  destinationRejected,  // the destination projection cannot reach the point
  noHeightCorrection,   // outside the height grid, or next to a node without value
};

// A sentence that says why a point failed (empty for converted); never null.
QAGEOCVT64_EXPORT const char* describe(PointStatus status);

// Which way seven parameters are applied. The names are those of the solve that
// found them (geocvt par7 solve --src SOURCE --dst DESTINATION, the calculator's
// source and destination systems): the parameters' own formula
// X' = D + (1 + Scale) R X maps the solve's destination geocentric coordinates
// onto its source's (Cvt_LCXYZ2WCXYZ: destination = LC, source = WC).
// A Transformer whose source is the solve's source therefore converts with one
// of the two sourceToDestination values, one whose source is the solve's
// destination with destinationToSource.
enum class DatumDirection : std::uint8_t {
  sourceToDestination,            // the formula solved exactly for X (Cvt_WCXYZ2LCXYZExact)
  sourceToDestinationFirstOrder,  // the formula with all seven values negated (Cvt_WCXYZ2LCXYZ)
  destinationToSource,            // the formula itself (Cvt_LCXYZ2WCXYZ)
};

// The last height step: toLocal takes the output heights as ellipsoidal and
// subtracts the grid's correction N; toEllipsoidal adds it.
enum class HeightStep : std::uint8_t { toLocal, toEllipsoidal };

class QAGEOCVT64_EXPORT Transformer {
 public:
  // The chain without datum step and without height step.
  Transformer(const CQaGeoCvt& source, const CQaGeoCvt& destination);
  // With a datum step (par7 may be null: none) and a height step (grid may be
  // null: none). A height step with a geocentric destination, whose points have
  // no height, is not taken: hasHeightStep() then tells false.
  Transformer(const CQaGeoCvt& source, const CQaGeoCvt& destination, const CQaPar7Cvt* par7,
              DatumDirection direction, const CQaAltCvt* grid, HeightStep heightStep);
  Transformer(const Transformer& other);
  Transformer& operator=(const Transformer& other);
  ~Transformer();

  bool hasDatumStep() const;
  bool hasHeightStep() const;
  // True when the plane coordinates of the source / destination are degrees.
  bool sourceInDegrees() const;
  bool destinationInDegrees() const;

  // Converts one point in place.
  PointStatus transform(double* x, double* y, double* z) const;

  // Converts count points in place, as PROJ's proj_trans_generic does: the i-th
  // point's x lies at (char*)x + i*xStride, and so on; strides are in bytes. z may
  // be null (heights 0, nothing written back), status may be null. A failed
  // point's coordinates become infinity. threads > 1 splits the array between
  // that many threads for the time of the call (the library starts no thread
  // otherwise). Returns the number of points converted.
  std::size_t transform(std::size_t count, double* x, std::size_t xStride, double* y,
                        std::size_t yStride, double* z, std::size_t zStride, PointStatus* status,
                        std::size_t statusStride, unsigned threads = 1) const;

  // Strided arrays of count points: the i-th x lies at (char*)x + i*xStride, and
  // so on; strides are in bytes.
  template <typename T>
  struct Strided {
    T* x;
    std::size_t xStride;
    T* y;
    std::size_t yStride;
    T* z;
    std::size_t zStride;
  };

  // The same, reading the points from in and writing them to out, which may be
  // the same arrays (then it is the call above) but must not overlap them
  // otherwise; in is only read. in.z may be null (heights 0), out.z may be null
  // (heights not written), status may be null.
  std::size_t transform(std::size_t count, const Strided<const double>& in,
                        const Strided<double>& out, PointStatus* status, std::size_t statusStride,
                        unsigned threads = 1) const;

#if __cplusplus >= 202002L && __has_include(<span>)
  // The same on contiguous arrays; z and status may be empty, else they must have
  // the size of x and y. Arrays of different sizes convert nothing (returns 0).
  std::size_t transform(std::span<double> x, std::span<double> y, std::span<double> z = {},
                        std::span<PointStatus> status = {}, unsigned threads = 1) const {
    const std::size_t n = x.size();
    if (y.size() != n || (!z.empty() && z.size() != n) || (!status.empty() && status.size() != n))
      return 0;
    return transform(n, x.data(), sizeof(double), y.data(), sizeof(double),
                     z.empty() ? nullptr : z.data(), sizeof(double),
                     status.empty() ? nullptr : status.data(), sizeof(PointStatus), threads);
  }
#endif

  struct Steps;  // the copied systems, parameters and grid

 private:
  std::unique_ptr<Steps> m_steps;
};

}  // namespace qageocvt
