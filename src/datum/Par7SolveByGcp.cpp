// CQaPar7Cvt::Set_Cvt_Par_ByGCP: the seven parameters from control points.
#include <qageocvt/QaPar7Cvt.h>

#include <new>

#include "datum/Par7Solver.h"

int CQaPar7Cvt::Set_Cvt_Par_ByGCP(const tagDPT3D* lcPoints, const tagDPT3D* wcPoints, int count,
                                  int detect) {
  try {
    qageocvt::CPar7Solver solver;
    return solver.SolveInto(this, lcPoints, wcPoints, count, detect);
  } catch (const std::bad_alloc&) {
    return 0;  // no room for the residuals of this many points; nothing was set
  }
}
