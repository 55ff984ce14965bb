// The projection engine a CQaGeoCvt owns: a CLambert2SP for the Lambert kind,
// else a CQaGeoTrans. For the Lambert kind it also keeps the geocentric
// ellipsoid derived from the Lambert engine's a and f (b = a (1 - f)).
#pragma once

#include <variant>

#include <qageocvt/QaGeoCvt.h>

#include "geocvt/GeocentricEllipsoid.h"
#include "geocvt/Lambert2SP.h"
#include "geocvt/QaGeoTrans.h"

struct CQaGeoCvt::Engine {
  struct Lambert {
    qageocvt::CLambert2SP projection;
    qageocvt::GeocentricEllipsoid ellipsoid;
  };
  std::variant<qageocvt::CQaGeoTrans, Lambert> engine;

  // The ellipsoid of the geocentric conversions.
  const qageocvt::GeocentricEllipsoid& ellipsoid() const {
    if (const auto* lambert = std::get_if<Lambert>(&engine)) return lambert->ellipsoid;
    return std::get<qageocvt::CQaGeoTrans>(engine).ellipsoid();
  }
};
