// Seven parameters about a centre (Molodensky-Badekas; IOGP Guidance Note 7-2,
// method 9636, here in the coordinate-frame form of Par7Model.h):
//   X(WC) = C + Dc + (1 + Scale) R (X(LC) - C)
// with C a point of the LC system, the centroid of the LC positions of the
// control points a solve used (the solve's destination, as Par7Calculation.h
// names it). It is the Bursa-Wolf formula of Par7Model.h with
//   D = Dc + C - (1 + Scale) R C
// and the same rotations and scale: one transformation, whose shifts about the
// centroid no longer correlate with the rotations.
//
// In a file, the section "Param7Inf" holds D, so that every reader that knows
// nothing of the centre (CQaPar7Cvt::Load4File, the dialogs, older programs)
// applies the same transformation; the section "Param7Centre" beside it holds
// CentreX, CentreY, CentreZ and the centred shifts Dx, Dy, Dz, geocentric
// metres written "%.15e". A centre whose shifts do not give the [Param7Inf]
// shifts (a program saved new values without it) is stale and is not used.
#pragma once

#include <optional>
#include <string>

#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7FileLayouts.h"
#include "platform/IniDocument.h"

namespace qageocvt {

inline constexpr const char* kPar7CentreSection = "Param7Centre";
// The most by which the shifts a centre gives may differ from the [Param7Inf]
// ones: the rounding of sixteen digits of a geocentric centre is 1e-8 m.
inline constexpr double kCentreShiftTolerance = 1e-6;

struct Par7Centre {
  tagDPT3D centre{};
  tagDPT3D shift{};  // Dc
};

// The centred shifts of the Bursa-Wolf values v (Dx .. Scale) about centre.
Par7Centre centreParameters(const Par7Values& v, const tagDPT3D& centre);
// D of the Bursa-Wolf formula for the centred shifts and v's rotations and scale.
tagDPT3D bursaWolfShift(const Par7Centre& centre, const Par7Values& v);

// The centre of doc, if it has one: nothing without the section; a problem
// (naming the key) when the section is damaged, or stale for the values v.
struct Par7CentreReading {
  std::optional<Par7Centre> centre;
  std::string problem;
};
Par7CentreReading readPar7Centre(const IniDocument& doc, const Par7Values& v);

void setPar7Centre(IniDocument* doc, const Par7Centre& centre);

}  // namespace qageocvt
