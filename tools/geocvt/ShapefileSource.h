// The source system of a shapefile conversion: --from, or the input's .prj when
// --from is omitted. A --from that names another system than the .prj is
// refused, naming both, unless --ignore-prj.
#pragma once

#include <string>

#include "ConvertChain.h"

namespace geocvt {

// Fills options->from from the .prj when it is empty; false with the reason in
// *error when there is no system to take, or --from and the .prj disagree.
bool resolveShapefileSource(ConvertOptions* options, std::string* error);

}  // namespace geocvt
