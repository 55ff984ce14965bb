// The seven-parameter calculator's computation: from control points known in a
// source and a destination coordinate system, the seven parameters between the
// two systems' geocentric coordinates.
//
// Direction: the destination system plays LC and the source system WC, so the
// parameters' formula (Cvt_LCXYZ2WCXYZ) takes destination to source, and
// Cvt_WCXYZ2LCXYZ goes source -> destination.
//
// Plan only: wherever a destination height is needed, the point's source height
// is used, so only the horizontal positions carry information (desZ must still be
// given for the point to be complete).
//
// Console output (diagnostics sink): the solver's residual listing, then the
// report "Project Cvt By Par7" (a fit on the coordinates as given).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Centre.h"
#include "datum/Par7ControlPoint.h"

namespace qageocvt {

struct Par7CalculationOptions {
  bool detect = false;   // drop gross errors in repeated passes
  bool planOnly = true;  // use the source heights as destination heights
  // With detect: data snooping at this critical value in place of the 2-sigma rule.
  bool snooping = false;
  double criticalValue = 3.29;  // alpha = 0.001, two-sided normal quantile
  // Residuals through Cvt_WCXYZ2LCXYZExact rather than the first-order reverse.
  bool exactReverse = false;
  // The shifts also about the centroid of the points used (Par7Centre.h), and
  // the precision of the centred parameters in place of the Bursa-Wolf ones.
  bool aboutCentre = false;
};

enum class Par7CalculationStatus {
  solved,
  tooFewPoints,     // fewer than 3 points
  tooFewPositions,  // fewer than 3 distinct source positions among the complete points
  illConditioned,   // the points do not determine the parameters (condition says how badly)
  notFinite,        // the solution holds a value that is not finite
};

// The largest condition number of the scaled normal matrix that is solved: a
// larger one leaves fewer than about four of a double's sixteen digits.
inline constexpr double kMaxPar7Condition = 1e12;

enum class Par7PointUse {
  used,        // in the final solution
  dropped,     // left out of it by the gross-error rejection
  incomplete,  // not all six values given: no part in the solution
  unusable,    // a value not finite, or a position its system does not convert: left out
};

struct Par7PointResult {
  Par7PointUse use = Par7PointUse::incomplete;
  // Computed minus given, in the destination's units; for every point with a
  // source x (a destination value not given counts as 0).
  std::optional<tagDPT3D> residual;
};

struct Par7Calculation {
  Par7CalculationStatus status = Par7CalculationStatus::solved;
  std::vector<Par7PointResult> points;  // one per input point when solved
  // The complete points left out as unusable, by index (also when not solved).
  std::vector<std::size_t> unusable;
  double condition = 0;  // of the scaled normal matrix of the points used, once it was formed
  // The refusal concerns the points that the gross-error rejection left.
  bool afterRejection = false;
  QaPar7Precision precision{};       // of the geocentric solution, when solved
  std::optional<Par7Centre> centre;  // with aboutCentre, when solved
};

// Solves the parameters into *parameters. When not solved, *parameters is left
// as it was and no point result is given. Points that hold a non-finite value or
// that their system does not convert are left out and marked unusable.
Par7Calculation calculatePar7(std::span<const Par7ControlPoint> points, const CQaGeoCvt& source,
                              const CQaGeoCvt& destination, const Par7CalculationOptions& options,
                              CQaPar7Cvt* parameters);

}  // namespace qageocvt
