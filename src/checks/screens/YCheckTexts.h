#pragma once

// The texts of the Y check window: the eight ratios x1 to x8, the
// management-state value A and Y, each written out from one Y run as the
// engine returned it. Pure: a run and an item in, the display value out.
//
// The formula and its figures are the ones the run divided: x3 on the
// period's own total capital, or on the floor where the capital came to it
// or less, is written so. The result line is the value the run kept; where
// that is not what the figures give (a bound the value passed, the fixed
// value of a zero denominator, Y below 0) a note says which rule the run
// applied, so that every figure in the window can be checked by hand.

#include <QString>

#include "checks/screens/CheckWindow.h"
#include "engine/YScore.h"

namespace checks {

// Items of the Y window as GLB_CheckItem holds them.
inline constexpr int kYItemX3 = 2;
inline constexpr int kYItemX7 = 6;
inline constexpr int kYItemX8 = 7;
inline constexpr int kYItemA = 8;
inline constexpr int kYItemY = 9;
inline constexpr int kYItemCount = 10;

// Slots of the display value.
inline constexpr int kYElementSlots = 21;
inline constexpr int kYFormulaSlots = 5;
inline constexpr int kYNumberSlots = 32;

inline bool isYItem(int item) { return item >= 0 && item < kYItemCount; }

// The 解説 key of an item: "Y-X1" .. "Y-X8", "Y-A", "Y"; empty outside 0 to 9.
QString yKaisetuKey(int item);

// (a + b) / 2 exactly, with thousands separators: "1,234.5" when the sum
// is odd.
QString halfSumText(engine::Amount a, engine::Amount b);

// Every text the window shows for `item` (0 to 9), lists filled to their
// slot counts (21 element pairs, 5 formula lines, 32 number slots). An item
// outside 0 to 9 gives empty texts. The formula is the one the run used: x3
// of a period without a total capital of the period before is written on
// the period's own total capital, x3 whose capital came to the floor or
// less on the floor, each with a note that says why. The notes follow, in
// slot order: x3's capital, then the bound or fixed value the ratio took
// (or Y's floor at 0); none where the figures give the result.
CheckTexts buildYCheckTexts(const engine::YResult& run, int item);

// The terms of the single-line formula of `item` (x1 to x6, x8, Y) under
// which number slots 0, 1, 2 stand, in slot order, for the formula the run
// used; empty for x7, A and an item outside 0 to 9.
QStringList yFigureTerms(const engine::YResult& run, int item);

}  // namespace checks
