#include "platform/WinFormat.h"

#include <gtest/gtest.h>

#include <string>

using qageocvt::formatWin;

TEST(WinFormat, ExponentsHaveThreeDigits) {
  EXPECT_EQ(formatWin("%.15e", 100.0), "1.000000000000000e+002");
  EXPECT_EQ(formatWin("%.15e", 7e-6), "7.000000000000000e-006");
  EXPECT_EQ(formatWin("%e", 1e200), "1.000000e+200");
  EXPECT_EQ(formatWin("%E", -2.5e-7), "-2.500000E-007");
  EXPECT_EQ(formatWin("%g", 1e-20), "1e-020");
  EXPECT_EQ(formatWin("%g", 12.5), "12.5");
}

TEST(WinFormat, WidthsKeepTheirSize) {
  EXPECT_EQ(formatWin("[%12.3e]", 1.5), "[  1.500e+000]");
  EXPECT_EQ(formatWin("[%-12.3e]", 1.5), "[1.500e+000  ]");
  EXPECT_EQ(formatWin("[%012.3e]", -1.5), "[-01.500e+000]");
  EXPECT_EQ(formatWin("[%9.3e]", 1.5), "[1.500e+000]");
}

TEST(WinFormat, OtherConversionsPassThrough) {
  EXPECT_EQ(formatWin("x=%d %s %.3lf %5.1f%% %ld %c", 42, "ab", 25.5, 3.25, 123456789012L, 'z'),
            "x=42 ab 25.500   3.2% 123456789012 z");
  EXPECT_EQ(formatWin("%*.*f|", 8, 2, 3.14159), "    3.14|");
  const std::string longText(2000, 'q');
  EXPECT_EQ(formatWin("<%s>", longText.c_str()), "<" + longText + ">");
}
