#pragma once

// The working improvement case of a period, filled from the current state
// the first time a screen of the improvement simulation needs it. Every
// screen that seeds calls SeedWorkingCaseIfEmpty while it loads.
//
// The two sides of the case are seeded each by its own marker, so that the
// order in which the user opens the screens does not matter: the W items
// edited first survive the seeding of the work-type rows, and work-type
// rows saved in the current state after the W screen seeded still reach the
// working case, with the averaging basis and the totals they were saved
// with (W_Yoso 201 to 203 belong to the work-type side).

#include "database/Database.h"

namespace simulation {

// The work-type side of the period's working case is empty: no Kandaka_Gj
// row of the period has a value in 改0総合評点P (also when it has no rows).
// Only the P tells: a new period carries amounts into other 改0 columns.
bool WorkTypeCaseIsEmpty(db::Connection& c, int period);

// The element side is empty: no W_Yoso row of the period but the work-type
// settings (201 to 203) has a value in 改善後0.
bool ElementCaseIsEmpty(db::Connection& c, int period);

// Seeds each empty side of the period's working case from the current
// state, in one transaction: when the work-type side is empty, the 21 改0
// columns of every Kandaka_Gj row of the period take their current-state
// twins (a Null stays Null) and 改善後0 := 現状 on the W_Yoso rows 201 to
// 203; when the element side is, 改善後0 := 現状 on every other W_Yoso row
// of the period. No row is added; Ks_Zaihyo, 工種略, the saved copies and
// every other period stay as they are. A failure leaves the file as it was
// and reaches the caller as db::Error. The work-type step never touches the
// W items, nor the element step Kandaka_Gj or 201 to 203. True when it
// seeded either side.
bool SeedWorkingCaseIfEmpty(db::Connection& c, int period);

}  // namespace simulation
