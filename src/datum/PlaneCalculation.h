// Four parameters in the plane (PlaneSimilarity) from control points known in
// a source and a destination projected system: the source's (srcX, srcY) onto
// the destination's (desX, desY); heights take no part. The control points are
// those of the seven-parameter calculation (Par7ControlPoint).
//
// Linear unknowns a = (1 + Scale) cos Rotation, b = (1 + Scale) sin Rotation
// and the shifts, in coordinates centred on the points (source and destination
// each on its own centroid) and divided by the source points' extent, fitted by
// LinearFit with its rules. The precision is carried from those unknowns to Dx,
// Dy, Rotation and Scale by the Jacobian of the change of unknowns.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "datum/LinearFit.h"
#include "datum/Par7Calculation.h"
#include "datum/Par7ControlPoint.h"
#include "datum/PlaneSimilarity.h"

namespace qageocvt {

struct PlaneCalculationOptions {
  FitRule rule = FitRule::none;
  double criticalValue = 3.29;  // for snooping: alpha = 0.001, two-sided normal quantile
};

inline constexpr int kMinPlanePoints = 2;

struct PlanePointResult {
  Par7PointUse use = Par7PointUse::unusable;
  // Computed minus given, destination metres (x, y); for every usable point.
  std::optional<std::array<double, 2>> residual;
};

struct PlaneCalculation {
  FitStatus status = FitStatus::solved;
  PlaneSimilarity parameters;            // when solved
  std::vector<PlanePointResult> points;  // one per input point when solved
  std::vector<std::size_t> unusable;     // points with a value that is not finite
  double condition = 0;                  // of the scaled normal matrix of the points used
  bool afterRejection = false;           // the refusal concerns the points kept
  // When solved: std and correlation of Dx, Dy (m), Rotation (rad), Scale;
  // sigma0 in metres.
  FitPrecision precision;
};

PlaneCalculation calculatePlane(std::span<const Par7ControlPoint> points,
                                const PlaneCalculationOptions& options);

}  // namespace qageocvt
