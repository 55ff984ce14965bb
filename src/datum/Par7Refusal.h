// Why the seven-parameter calculation did not solve, in the words that geocvt and
// the Python module show (the calculator's own message first, then the cause).
#pragma once

#include <string>

#include "datum/Par7Calculation.h"

namespace qageocvt {

// Empty for a solved calculation.
std::string par7Refusal(const Par7Calculation& result);

}  // namespace qageocvt
