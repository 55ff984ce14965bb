// Gives a Lambert converter its standard parallels packed as written
// (packParallelsAsWritten) instead of cut by the packing's floor, keeping every
// other value of its parameter set. Converters of other kinds are left alone.
#pragma once

#include <qageocvt/QaGeoCvt.h>

namespace qageocvt {

void setLambertParallelsAsWritten(CQaGeoCvt* cvt, double p1Deg, double p2Deg);

}  // namespace qageocvt
