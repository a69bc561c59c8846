#pragma once

// The number texts of the screens and reports, one helper for all of them so
// a value never prints one way and shows another.
//
// Fractions are rounded from the shortest decimal text of the single value
// (what the engine holds as the user reads it, never its binary tail), halves
// away from zero: 12.3455f shows "12.346", -0.0005f "-0.001". Zero carries no
// sign. A value that is not finite gives "".

#include <QString>
#include <cstdint>

namespace db {

// "#,#0": thousands separators and a leading "-"; 0 gives "0".
QString commaText(int64_t value);
// As commaText, but 0 gives "".
QString commaOrBlank(int64_t value);

// "0.000" (decimals 3), "0.0" (decimals 1): at least one digit before the
// point. With `grouped` the integer part takes thousands separators
// ("#,#0.000").
QString fixedText(float value, int decimals, bool grouped = false);

// At most `decimals` places, rounded as fixedText, trailing zeros and a bare
// point dropped: 6.05f, 2 "6.05"; 6.1f "6.1"; 6.0f "6".
QString fixedTextTrimmed(float value, int decimals);

// "0.0%": the value times 100 with one decimal and "%" (0.571234 gives
// "57.1%"). Reports that hold a rate of 0 to 100 pass rate / 100.
QString percentText(float fraction);

// The shortest plain text of a single value, no separators: 0.86f "0.86",
// -0.25f "-0.25", 18.0f "18", 0 "0". A value that needs more than seven
// significant digits to be told apart shows seven, rounded from the value
// itself (1.0f / 3 "0.3333333").
QString singleText(float value);

}  // namespace db
