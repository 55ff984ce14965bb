/*
 * Looks up a text by its number in a fixed table and translates it at the moment of the call, so a
 * change of translator shows in the next call.
 */
#include "ui/StringTable.h"

#include <QCoreApplication>

#include <iterator>

namespace qageocvt::ui {
namespace {

struct Entry {
  int id;
  const char* text;
};

// The macro only marks the texts for Qt's translation tools. Context and text together are the
// lookup key, so "Lambert " needs its trailing space and loadString must name the same context.
constexpr Entry kEntries[] = {
    {kIdsGaussKruger, QT_TRANSLATE_NOOP("StringTable", "Gauss Kruger")},
    {kIdsTransverseMercator, QT_TRANSLATE_NOOP("StringTable", "TransverseMercator")},
    {kIdsGeodeticLonLat, QT_TRANSLATE_NOOP("StringTable", "Geodetic(Lon,Lat)")},
    {kIdsUtm, QT_TRANSLATE_NOOP("StringTable", "UTM")},
    {kIdsSouth, QT_TRANSLATE_NOOP("StringTable", "South")},
    {kIdsNorth, QT_TRANSLATE_NOOP("StringTable", "North")},
    {kIdsGeocentricXyz, QT_TRANSLATE_NOOP("StringTable", "Geodetic(CentrXYZ)")},
    {kIdsLambert, QT_TRANSLATE_NOOP("StringTable", "Lambert ")},
    {kIdsGridX, QT_TRANSLATE_NOOP("StringTable", "GrdX (WGS84 Lon)")},
    {kIdsGridY, QT_TRANSLATE_NOOP("StringTable", "GrdY (WGS84 Lat)")},
    {kIdsGridZ, QT_TRANSLATE_NOOP("StringTable", "GrdZ (WGS84 Z)")},
    {kIdsLocalZ, QT_TRANSLATE_NOOP("StringTable", "AltZ (Loc Z)")},
    {kIdsResidualZ, QT_TRANSLATE_NOOP("StringTable", "ResZ")},
};

}  // namespace

QString loadString(int id) {
  for (const Entry& entry : kEntries) {
    if (entry.id == id) return QCoreApplication::translate("StringTable", entry.text);
  }
  return {};
}

}  // namespace qageocvt::ui
