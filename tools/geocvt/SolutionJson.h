// A solution from control points as JSON for other programs, with the keys
// that every solve writes: which way the parameters map ("maps"), the "source"
// and "destination" systems (their names and descriptions), "sigma0",
// "redundancy", the "condition" number of the scaled normal matrix of the
// points used, the "parameters" (name: value and std in the parameter file's
// units), their "correlation" matrix, every point with its residual (computed
// minus given, destination units; null where none was computed) and status,
// and the lines "skipped" for not being point lines (line and reason); and the
// "centre" of parameters solved about one. The
// output is UTF-8 whatever the IDs hold.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "datum/SystemRecord.h"
#include "platform/MalformedLine.h"

namespace geocvt {

struct SolutionJson {
  const char* maps = "";
  std::string sourceName;
  std::string sourceDescription;
  std::string destinationName;
  std::string destinationDescription;
  double sigma0 = 0;
  int redundancy = 0;
  double condition = 0;
  struct Parameter {
    const char* name;
    double value;
    double std;
  };
  std::vector<Parameter> parameters;
  std::vector<std::vector<double>> correlation;
  // Parameters about a centre (the shifts taken there): "centre" [x, y, z],
  // written after "condition" only when given.
  std::optional<std::vector<double>> centre;
  struct Point {
    std::string id;
    std::optional<std::vector<double>> residual;
    const char* status;
  };
  std::vector<Point> points;
  std::span<const qageocvt::MalformedLine> skipped;
};

// A solution's systems and figures, without parameters and points.
SolutionJson solutionJson(const char* maps, const qageocvt::SystemRecord& systems, double sigma0,
                          int redundancy, double condition);

void writeSolutionJson(std::FILE* out, const SolutionJson& solution);

}  // namespace geocvt
