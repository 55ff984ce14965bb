/*
 * Converts the shifts of a seven-parameter set between their Bursa-Wolf form and the form about a
 * centre, and keeps the centred form in an INI document. One key table drives both reading and
 * writing, so the two agree on the keys. Reading turns the stored shifts back into Bursa-Wolf ones
 * and accepts the centre only if they match the parameters passed in.
 */
#include "datum/Par7Centre.h"

#include <array>
#include <cmath>

#include "datum/Par7Model.h"
#include "datum/SystemRecord.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

// The section's keys and the numbers they hold.
struct Field {
  const char* key;
  // Two member pointers applied in turn: the first picks the centre or the shift of a Par7Centre,
  // the second the coordinate within it.
  tagDPT3D Par7Centre::*point;
  double tagDPT3D::*coordinate;
};
constexpr std::array<Field, 6> kFields = {{
    {"CentreX", &Par7Centre::centre, &tagDPT3D::x},
    {"CentreY", &Par7Centre::centre, &tagDPT3D::y},
    {"CentreZ", &Par7Centre::centre, &tagDPT3D::z},
    {"Dx", &Par7Centre::shift, &tagDPT3D::x},
    {"Dy", &Par7Centre::shift, &tagDPT3D::y},
    {"Dz", &Par7Centre::shift, &tagDPT3D::z},
}};
constexpr int kValueDecimals = 15;  // as the parameters' values are written

// (1 + Scale) R p.
tagDPT3D scaledRotation(const Par7Values& v, const tagDPT3D& p) {
  double m[9];
  par7model::rotation(v[3], v[4], v[5], 1 + v[6], m);
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
          m[6] * p.x + m[7] * p.y + m[8] * p.z};
}

}  // namespace

// With zero rotations, Scale 1e-6 and a centre x of 4,000,000, the image's x is 4,000,004, so a Dx
// of 10 becomes a centred shift of 14.
Par7Centre centreParameters(const Par7Values& v, const tagDPT3D& centre) {
  const tagDPT3D image = scaledRotation(v, centre);  // Dc = D + (1 + Scale) R C - C
  return {centre,
          {v[0] + image.x - centre.x, v[1] + image.y - centre.y, v[2] + image.z - centre.z}};
}

tagDPT3D bursaWolfShift(const Par7Centre& c, const Par7Values& v) {
  const tagDPT3D image = scaledRotation(v, c.centre);  // D = Dc + C - (1 + Scale) R C
  return {c.shift.x + c.centre.x - image.x, c.shift.y + c.centre.y - image.y,
          c.shift.z + c.centre.z - image.z};
}

Par7CentreReading readPar7Centre(const IniDocument& doc, const Par7Values& v) {
  if (!doc.hasSection(kPar7CentreSection)) return {};
  Par7Centre c;
  for (const Field& field : kFields) {
    const std::optional<std::string> text = doc.value(kPar7CentreSection, field.key);
    const std::optional<double> number = text ? wholeNumber(*text) : std::nullopt;
    if (!number)
      return {std::nullopt, std::string("[") + kPar7CentreSection + "] " + field.key +
                                " is missing or not a finite number"};
    c.*field.point.*field.coordinate = *number;
  }
  const tagDPT3D d = bursaWolfShift(c, v);
  // Written as a negated <= so that a NaN difference, for which every comparison is false, refuses
  // the centre rather than letting it pass.
  if (!(std::fabs(d.x - v[0]) <= kCentreShiftTolerance &&
        std::fabs(d.y - v[1]) <= kCentreShiftTolerance &&
        std::fabs(d.z - v[2]) <= kCentreShiftTolerance))
    return {std::nullopt, std::string("[") + kPar7CentreSection +
                              "] is stale: its shifts do not give those of [Param7Inf], which "
                              "were written without it"};
  return {c, {}};
}

void setPar7Centre(IniDocument* doc, const Par7Centre& centre) {
  for (const Field& field : kFields)
    doc->setValue(kPar7CentreSection, field.key,
                  formatExponent(centre.*field.point.*field.coordinate, kValueDecimals));
}

}  // namespace qageocvt
