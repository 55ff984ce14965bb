/*
 * Turns a solved seven-parameter fit into a SolutionJson and passes it to writeSolutionJson, which
 * puts it on the given stream. Values come from the converter, standard deviations and
 * correlations from the calculation. Points and results are paired by index, so result.points
 * needs an entry for each control point.
 */
#include "Par7Json.h"

#include "SolutionJson.h"

namespace geocvt {

const char* par7UseName(qageocvt::Par7PointUse use) {
  switch (use) {
    case qageocvt::Par7PointUse::used:
      return "used";
    case qageocvt::Par7PointUse::dropped:
      return "dropped";
    case qageocvt::Par7PointUse::unusable:
      return "unusable";
    case qageocvt::Par7PointUse::incomplete:
      // Leaves the switch instead of returning here, so that a value outside the enumerators also
      // gets a name.
      break;
  }
  return "incomplete";
}

void writePar7Json(std::FILE* out, const CQaPar7Cvt& parameters,
                   const qageocvt::Par7Record& systems, const qageocvt::Par7Calculation& result,
                   std::span<const qageocvt::Par7ControlPoint> points,
                   std::span<const qageocvt::MalformedLine> skipped) {
  double v[7] = {};
  parameters.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  const QaPar7Precision& p = result.precision;
  SolutionJson json =
      solutionJson("destination_to_source", systems, p.sigma0, p.redundancy, result.condition);
  // With a centre, the three shifts written are those that belong to it, not the ones read from
  // the converter; rotations and scale stay as read.
  if (result.centre) {
    const qageocvt::Par7Centre& c = *result.centre;
    json.centre = {c.centre.x, c.centre.y, c.centre.z};
    v[0] = c.shift.x;
    v[1] = c.shift.y;
    v[2] = c.shift.z;
  }
  for (int i = 0; i < 7; ++i) {
    json.parameters.push_back({qageocvt::kPar7Keys[i], v[i], p.std[i]});
    json.correlation.emplace_back(std::begin(p.correlation[i]), std::end(p.correlation[i]));
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const qageocvt::Par7PointResult& point = result.points[i];
    std::optional<std::vector<double>> residual;
    if (point.residual)
      residual = std::vector<double>{point.residual->x, point.residual->y, point.residual->z};
    json.points.push_back({points[i].id, residual, par7UseName(point.use)});
  }
  json.skipped = skipped;
  writeSolutionJson(out, json);
}

}  // namespace geocvt
