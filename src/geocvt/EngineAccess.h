// The library's own view of a CQaGeoCvt's projection engine, for code that runs
// the engine's formulas on many points at once (the Transformer's batch path).
#pragma once

#include <qageocvt/QaGeoCvt.h>

#include "geocvt/GeoCvtEngine.h"

namespace qageocvt {

struct EngineAccess {
  static int projection(const CQaGeoCvt& cvt) { return cvt.m_projection; }
  static const GeocentricEllipsoid& ellipsoid(const CQaGeoCvt& cvt) {
    return cvt.m_engine->ellipsoid();
  }
  // The projection engine, or null when the converter has the other kind.
  static const CQaGeoTrans* transverseMercator(const CQaGeoCvt& cvt) {
    return std::get_if<CQaGeoTrans>(&cvt.m_engine->engine);
  }
  static const CLambert2SP* lambert(const CQaGeoCvt& cvt) {
    const auto* conic = std::get_if<CQaGeoCvt::Engine::Lambert>(&cvt.m_engine->engine);
    return conic != nullptr ? &conic->projection : nullptr;
  }
};

}  // namespace qageocvt
