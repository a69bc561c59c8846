#pragma once

// Two small conversions the check data builders share: an amount as the
// check windows print it, and a value narrowed into a GLB_ Integer.

#include <QString>
#include <algorithm>
#include <cstdint>

#include "database/NumberText.h"
#include "engine/Rounding.h"

namespace checks {

// An amount with thousands separators (FormatComma).
inline QString amountText(engine::Amount v) { return db::commaText(v); }

// A value as a GLB_ Integer holds it: clamped to -32768 .. 32767.
inline int16_t to16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace checks
