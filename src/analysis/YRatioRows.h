#pragma once

// The Y ratio rows and input captions (database/YRatioRows.h) under the names
// the Y screens and reports use.

#include "database/YRatioRows.h"

namespace analysis {

using db::kYInputCaptions;
using db::kYInputCount;
using db::kYRatioCount;
using db::kYRatioRows;
using db::qText;
using db::YRatioRow;

}  // namespace analysis
