#include "platform/Diagnostics.h"

#include <gtest/gtest.h>

#include "support/CapturedDiagnostics.h"

TEST(Diagnostics, InstalledSinkReceivesFormattedText) {
  qageocvt::test::CapturedDiagnostics captured;
  qageocvt::diag::printf("rx= %lf \t ry= %lf\n", 1.5, -2.0);
  qageocvt::diag::printf("%.3e|", 1e5);
  EXPECT_EQ(captured.text(), "rx= 1.500000 \t ry= -2.000000\n1.000e+005|");
}
