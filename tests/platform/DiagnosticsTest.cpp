/*
 * Checks that pieces of text passed to diag::write reach the capturing sink unchanged and in call
 * order, and that formatExponent writes three exponent digits.
 */
#include "platform/Diagnostics.h"

#include <gtest/gtest.h>

#include "platform/WinFormat.h"
#include "support/CapturedDiagnostics.h"

TEST(Diagnostics, InstalledSinkReceivesFormattedText) {
  qageocvt::test::CapturedDiagnostics captured;
  qageocvt::diag::write("rx= " + qageocvt::formatFixed(1.5, 6) +
                        " \t ry= " + qageocvt::formatFixed(-2.0, 6) + "\n");
  qageocvt::diag::write(qageocvt::formatExponent(1e5, 3) + "|");
  EXPECT_EQ(captured.text(), "rx= 1.500000 \t ry= -2.000000\n1.000e+005|");
}
