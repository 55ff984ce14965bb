// The chain that geocvt runs for every point: source projected -> geodetic ->
// geocentric, optionally a seven-parameter datum step, then geocentric ->
// geodetic -> destination projected.
#pragma once

#include <optional>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

namespace geocvt {

struct Converted {
  double x = 0;
  double y = 0;
  double z = 0;
};

class ConversionChain {
 public:
  ConversionChain(const CQaGeoCvt& source, const CQaGeoCvt& destination);
  // With a datum step between the two geocentric systems. The parameters are
  // taken as the calculator solves them (source = WC, destination = LC):
  // Cvt_WCXYZ2LCXYZ, or Cvt_LCXYZ2WCXYZ when inverse is set.
  ConversionChain(const CQaGeoCvt& source, const CQaGeoCvt& destination, const CQaPar7Cvt& par7,
                  bool inverse);

  // Converts one point; on failure returns the reason (and out is unspecified),
  // else nullptr.
  const char* convert(double x, double y, double z, Converted* out) const;

  // True when the destination's plane coordinates are degrees (geodetic kind).
  bool destinationInDegrees() const { return m_destinationInDegrees; }

 private:
  CQaGeoCvt m_source;
  CQaGeoCvt m_destination;
  std::optional<CQaPar7Cvt> m_par7;
  bool m_par7Inverse = false;
  bool m_destinationInDegrees;
};

}  // namespace geocvt
