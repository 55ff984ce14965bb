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

int CQaPar7Cvt::Set_Cvt_Par_ByGCPEx(const tagDPT3D* lcPoints, const tagDPT3D* wcPoints, int count,
                                    int detect, double criticalValue, QaPar7Precision* precision) {
  const QaPar7Detect rule = detect == QaPar7DetectTwoSigma || detect == QaPar7DetectSnooping
                                ? static_cast<QaPar7Detect>(detect)
                                : QaPar7DetectNone;
  try {
    qageocvt::CPar7Solver solver;
    CQaPar7Cvt solved(*this);  // this object changes only when everything succeeded
    if (!solver.SolveInto(&solved, lcPoints, wcPoints, count, rule, criticalValue)) return 0;
    const QaPar7Precision figures = solver.Precision(lcPoints);
    *this = solved;
    if (precision != nullptr) *precision = figures;
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
