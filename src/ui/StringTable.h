// The library's string table: the list entries and column headings that the
// dialogs load by number, in the current user interface language.
#pragma once

#include <QString>

namespace qageocvt::ui {

inline constexpr int kIdsGaussKruger = 61219;
inline constexpr int kIdsTransverseMercator = 61220;
inline constexpr int kIdsGeodeticLonLat = 61221;
inline constexpr int kIdsUtm = 61222;
inline constexpr int kIdsSouth = 61223;
inline constexpr int kIdsNorth = 61224;
inline constexpr int kIdsGeocentricXyz = 61232;
inline constexpr int kIdsLambert = 61233;
inline constexpr int kIdsGridX = 61234;
inline constexpr int kIdsGridY = 61235;
inline constexpr int kIdsGridZ = 61236;
inline constexpr int kIdsLocalZ = 61237;
inline constexpr int kIdsResidualZ = 61238;

// The string of the given number; empty for a number the table does not hold.
QString loadString(int id);

}  // namespace qageocvt::ui
