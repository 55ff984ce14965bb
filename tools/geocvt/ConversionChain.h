// The chain that geocvt runs for every point: source projected -> geodetic ->
// geocentric, optionally a seven-parameter datum step, then geocentric ->
// geodetic -> destination projected, and optionally a last height step through a
// height-correction grid at the output point's longitude and latitude.
#pragma once

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include <optional>

#include "height/GridInterpolation.h"

namespace geocvt {

struct Converted {
  double x = 0;
  double y = 0;
  double z = 0;
};

// The last height step: the output heights are ellipsoidal and become local
// heights (minus N), or they are local heights and become ellipsoidal (plus N).
enum class HeightStep { toLocal, toEllipsoidal };

class ConversionChain {
 public:
  ConversionChain(const CQaGeoCvt& source, const CQaGeoCvt& destination);
  // With a datum step between the two geocentric systems. The parameters are
  // taken as the calculator solves them (source = WC, destination = LC):
  // Cvt_WCXYZ2LCXYZExact (Cvt_WCXYZ2LCXYZ after useFirstOrderReverse), or
  // Cvt_LCXYZ2WCXYZ when inverse is set.
  ConversionChain(const CQaGeoCvt& source, const CQaGeoCvt& destination, const CQaPar7Cvt& par7,
                  bool inverse);
  ConversionChain(const ConversionChain&) = delete;
  ConversionChain& operator=(const ConversionChain&) = delete;

  // The datum step from source to destination through the library's first-order
  // reverse rather than the exact one.
  void useFirstOrderReverse() { m_par7FirstOrder = true; }

  // Adds the height step with a copy of the grid; false (and no step) when the
  // destination is geocentric, whose points have no height.
  bool setHeightStep(const CQaAltCvt& grid, HeightStep step);

  // Converts one point; on failure returns the reason (and out is unspecified),
  // else nullptr. A geodetic source's latitude beyond 90 degrees fails, and so
  // does a point for which any value on the way is not finite.
  const char* convert(double x, double y, double z, Converted* out) const;

  // True when the destination's plane coordinates are degrees (geodetic kind).
  bool destinationInDegrees() const { return m_destinationInDegrees; }

 private:
  CQaGeoCvt m_source;
  CQaGeoCvt m_destination;
  std::optional<CQaPar7Cvt> m_par7;
  bool m_par7Inverse = false;
  bool m_sourceInDegrees;
  bool m_par7FirstOrder = false;
  bool m_destinationInDegrees;
  bool m_destinationGeocentric;
  std::optional<CQaAltCvt> m_heightGrid;
  qageocvt::GridView m_heightView;  // the same grid, to tell where it has no value
  HeightStep m_heightStep = HeightStep::toLocal;
};

}  // namespace geocvt
