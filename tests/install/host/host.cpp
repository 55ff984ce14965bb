// A host program: converts one point with the installed library.
#include <qageocvt/QaGeoCvt64.h>

#include <cmath>
#include <cstdio>

int main() {
  CQaGeoCvt utm;
  utm.Set_Cvt_Par(0, 3, 0, 0, 0, 117 * 3.141592653589793 / 180, 500000, 0, 1, 0, nullptr);
  double x = 0, y = 0, z = 0;
  const double deg = 3.141592653589793 / 180;
  if (utm.Cvt_LBH2Prj(118 * deg, 30 * deg, 50, &x, &y, &z) != 1) return 1;
  std::printf("%.2f %.2f %.2f\n", x, y, z);
  return std::fabs(x - 596450.15) < 0.01 && std::fabs(y - 3319206.22) < 0.01 ? 0 : 1;
}
