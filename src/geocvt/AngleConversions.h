// The angle conversions of the dialogs and point lists.
//
// DMSToDegree reads packed degrees-minutes-seconds d.mmss (120.3045 is 120° 30' 45")
// and gives decimal degrees. Minutes and seconds are taken by truncation toward
// zero, so a negative value gives three negative parts (-0.3 is -30'). A seconds
// part of 60 or more (in magnitude) is carried into the minutes: this turns a
// minutes part that binary representation holds just below a whole number
// (30.2 is 30.19999...) into that whole number, and reads 45.3075 as 45° 31' less
// 25". The carry is symmetric: -30.2 gives exactly the negative of 30.2.
//
// Values that do not fit a 32-bit degrees part (and NaN) come back unchanged.
//
// RadToDegree and DegreeToRad multiply by the doubles nearest 180/pi and pi/180.
#pragma once

double DMSToDegree(double packed);
double RadToDegree(double radians);
double DegreeToRad(double degrees);
