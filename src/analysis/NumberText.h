#pragma once

// The number texts of the Y screens and the analysis reports: the product's
// one helper (database/NumberText.h), under the names these callers use.

#include "database/NumberText.h"

namespace analysis {

using db::commaOrBlank;
using db::fixedText;
using db::percentText;
using db::singleText;

}  // namespace analysis
