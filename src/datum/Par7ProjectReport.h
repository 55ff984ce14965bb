// The calculator's side report "Project Cvt By Par7": a seven-parameter fit made
// directly on the coordinates as typed (projected coordinates, or degrees for a
// geodetic system), with no gross-error rejection, and its residuals per point,
// written to the diagnostics sink. It only shows how well the model fits those
// numbers; its solution is used for nothing else.
#pragma once

#include <span>

#include <qageocvt/QaPar7Cvt.h>

namespace qageocvt {

// Fits observed ~ fitted (fitted in the place of the LC points, observed in the
// place of the WC points) and lists "dx= dy= dz=" per point. The spans must be of
// equal length.
void printProjectCvtByPar7(std::span<const tagDPT3D> fitted, std::span<const tagDPT3D> observed);

}  // namespace qageocvt
