// A height-anomaly surface (HeightSurface) fitted to control points of the
// height calculator (HeightControlPoint: x, y in a system, ellipsoidal height
// GrdZ, local height AltZ), observing N = GrdZ - AltZ at each point. The centre
// is the centroid of the usable points; the offsets are divided by their extent
// for LinearFit, which gives the precision and the gross-error rules.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <qageocvt/QaGeoCvt.h>

#include "datum/LinearFit.h"
#include "datum/Par7Calculation.h"
#include "height/HeightControlPoint.h"
#include "height/HeightSurface.h"

namespace qageocvt {

struct HeightFitOptions {
  SurfaceKind kind = SurfaceKind::plane;
  FitRule rule = FitRule::none;
  double criticalValue = 3.29;  // for snooping: alpha = 0.001, two-sided normal quantile
};

struct HeightFitPointResult {
  Par7PointUse use = Par7PointUse::unusable;
  std::optional<double> residual;  // fitted minus given anomaly, metres; every usable point
};

struct HeightFitCalculation {
  FitStatus status = FitStatus::solved;
  HeightSurface surface;                     // when solved
  std::vector<HeightFitPointResult> points;  // one per input point when solved
  std::vector<std::size_t> unusable;         // no x, or a value that is not finite
  double condition = 0;
  bool afterRejection = false;
  // When solved: std and correlation of the kind's coefficients (metres per
  // metre to the term's degree); sigma0 in metres.
  FitPrecision precision;
};

// crs is the system of the points' x, y (geodetic ones in degrees).
HeightFitCalculation calculateHeightFit(std::span<const HeightControlPoint> points,
                                        const CQaGeoCvt& crs, const HeightFitOptions& options);

}  // namespace qageocvt
