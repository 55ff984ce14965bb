/*
 * Maps the outcome of a point conversion to a fixed English phrase that says why the point was
 * refused. Success maps to an empty text, so the result alone tells the two apart.
 */
#include <qageocvt/Transformer.h>

namespace qageocvt {

const char* describe(PointStatus status) {
  switch (status) {
    case PointStatus::converted:
      return "";
    case PointStatus::latitudeOutOfRange:
      return "the latitude lies beyond 90 degrees";
    case PointStatus::sourceRejected:
      return "the source projection rejects the point (out of range, or more than 9 degrees "
             "from its central meridian)";
    case PointStatus::notFinite:
      return "a value on the way is not finite (the point lies far beyond the range of the "
             "conversions)";
    case PointStatus::destinationRejected:
      return "the destination projection rejects the point (out of range, or more than 9 "
             "degrees from its central meridian)";
    case PointStatus::noHeightCorrection:
      return "no correction: the point lies outside the height grid (or in a cell with a node "
             "without value)";
  }
  // Reached only by a value that matches no case above, such as an integer cast to PointStatus.
  return "unknown point status";
}

}  // namespace qageocvt
