// The chain that geocvt runs for every point: source projected -> geodetic ->
// geocentric, then geocentric -> geodetic -> destination projected.
#pragma once

#include <qageocvt/QaGeoCvt.h>

namespace geocvt {

struct Converted {
  double x = 0;
  double y = 0;
  double z = 0;
};

class ConversionChain {
 public:
  ConversionChain(const CQaGeoCvt& source, const CQaGeoCvt& destination);

  // Converts one point; on failure returns the reason (and out is unspecified),
  // else nullptr.
  const char* convert(double x, double y, double z, Converted* out) const;

  // True when the destination's plane coordinates are degrees (geodetic kind).
  bool destinationInDegrees() const { return m_destinationInDegrees; }

 private:
  CQaGeoCvt m_source;
  CQaGeoCvt m_destination;
  bool m_destinationInDegrees;
};

}  // namespace geocvt
