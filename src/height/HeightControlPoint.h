// A control point of the height-grid computation: a position (GrdX, GrdY in the
// calculator's coordinate system) with its ellipsoidal height GrdZ and its local
// height AltZ. A value that was not given reads as 0; a point without GrdX is
// carried along but is no control point.
#pragma once

#include <string>

namespace qageocvt {

struct HeightControlPoint {
  std::string id;
  double grdX = 0;
  double grdY = 0;
  double grdZ = 0;
  double altZ = 0;
  bool hasGrdX = true;
};

}  // namespace qageocvt
