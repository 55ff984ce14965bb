/*
 * Gets seven datum parameters either from a file or from a Helmert transformation in proj.db. For
 * a code, the operation's method is checked first, its parameters are brought to SI units and to
 * the coordinate-frame sign, and both of its systems are mapped through systemFromCrs. The
 * caller's parameters are filled in only after all of that has succeeded.
 */
#include "registry/DatumFromProj.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/FileIo.h"
#include "registry/ProjContext.h"
#include "registry/SystemFromProj.h"

namespace qageocvt {
namespace {

// EPSG method codes of the Helmert transformations.
constexpr int kGeocentricTranslations[] = {1031, 9603, 1035};
constexpr int kPositionVector[] = {1033, 9606, 1037};
constexpr int kCoordinateFrame[] = {1032, 9607, 1038};
// EPSG parameter codes: X, Y, Z translation, X, Y, Z rotation, scale difference.
constexpr int kParameterCodes[7] = {8605, 8606, 8607, 8608, 8609, 8610, 8611};

template <std::size_t N>
bool among(int code, const int (&codes)[N]) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

std::string text(const char* s) {
  return s != nullptr ? s : "";
}

}  // namespace

// "epsg:15919" passes; "EPSG:" alone fails on its length. The casts keep bytes above 127 from
// reaching the ctype functions as negative values.
bool isEpsgCode(const std::string& input) {
  if (input.size() < 6) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (std::toupper(static_cast<unsigned char>(input[i])) != "EPSG:"[i]) return false;
  for (std::size_t i = 5; i < input.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(input[i]))) return false;
  return true;
}

bool loadDatumParametersOrCode(const std::string& input, DatumParameters* parameters,
                               std::string* error) {
  if (!isEpsgCode(input) || pathExists(input.c_str()))
    return loadDatumParameters(input, parameters, error);
  // Declared before the Pj objects below, so that it is destroyed after them.
  ProjContext ctx;
  const std::string code = input.substr(5);
  // The category matters: EPSG numbers systems and operations separately, so a system's code does
  // not pass for a transformation here.
  const Pj operation(proj_create_from_database(ctx.get(), "EPSG", code.c_str(),
                                               PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr));
  if (!operation) {
    *error = input + " is not a transformation in proj.db";
    return false;
  }
  const char *method = nullptr, *authority = nullptr, *methodCode = nullptr;
  proj_coordoperation_get_method_info(ctx.get(), operation.get(), &method, &authority, &methodCode);
  // Method numbers mean this only under the EPSG authority. Another authority gives 0, which is in
  // none of the tables and is refused.
  const int m = text(authority) == "EPSG" && methodCode ? std::atoi(methodCode) : 0;
  if (!among(m, kGeocentricTranslations) && !among(m, kPositionVector) &&
      !among(m, kCoordinateFrame)) {
    *error = input + " (" + text(proj_get_name(operation.get())) + ") is a " + text(method) +
             ", not a Helmert transformation of three or seven parameters";
    return false;
  }
  std::map<int, double> values;  // SI: metres, radians, ratio
  const int count = proj_coordoperation_get_param_count(ctx.get(), operation.get());
  for (int i = 0; i < count; ++i) {
    const char *auth = nullptr, *pcode = nullptr;
    double value = 0, factor = 0;
    proj_coordoperation_get_param(ctx.get(), operation.get(), i, nullptr, &auth, &pcode, &value,
                                  nullptr, &factor, nullptr, nullptr, nullptr, nullptr);
    // The factor brings each value to SI: a rotation of 1 arc-second becomes about 4.848e-6
    // radians, a scale of 2 parts per million becomes 2e-6.
    if (pcode != nullptr) values[std::atoi(pcode)] = value * (factor > 0 ? factor : 1.0);
  }
  // A three-parameter method has no rotations or scale; those entries stay 0.
  double v[7] = {};
  for (int i = 0; i < 7; ++i)
    v[i] = values.count(kParameterCodes[i]) ? values[kParameterCodes[i]] : 0;
  if (among(m, kPositionVector))
    for (int i = 3; i < 6; ++i) v[i] = -v[i];  // position vector: R transposed

  const Pj source(proj_get_source_crs(ctx.get(), operation.get()));
  const Pj target(proj_get_target_crs(ctx.get(), operation.get()));
  // The detailed reason is dropped; the message below covers both systems.
  std::string ignored;
  const auto from = source ? systemFromCrs(ctx, source.get(), "", &ignored) : std::nullopt;
  const auto to = target ? systemFromCrs(ctx, target.get(), "", &ignored) : std::nullopt;
  if (!from || !to) {
    *error = input + ": the systems it transforms between are not ones this library expresses";
    return false;
  }
  // Order: three shifts, three rotations, scale, as in kParameterCodes.
  parameters->par7.Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  Par7Record record;
  record.sourceName = text(proj_get_name(target.get()));  // the formula's result
  record.source = to->parameters;
  record.destinationName = text(proj_get_name(source.get()));  // the formula's input
  record.destination = from->parameters;
  parameters->record = record;
  parameters->recordProblem.clear();
  parameters->name = input + " (" + text(proj_get_name(operation.get())) + ")";
  return true;
}

}  // namespace qageocvt
