#pragma once

// The working improvement case of a period, filled from the current state
// the first time a screen of the improvement simulation needs it. Every
// screen that seeds calls SeedWorkingCaseIfEmpty while it loads.

#include "database/Database.h"

namespace simulation {

// The working case of a period holds nothing: no 改0 column of its
// Kandaka_Gj rows and no 改善後0 of its W_Yoso rows has a value. A case the
// user has edited is never empty, with or without a P, so that reopening a
// screen never wipes staff counts or W items typed before any P existed.
bool WorkingCaseIsEmpty(db::Connection& c, int period);

// On every Kandaka_Gj row of the period the 21 改0 columns take their
// current-state twins (a Null stays Null), then 改善後0 := 現状 on every
// W_Yoso row of the period. No row is added; Ks_Zaihyo, 工種略, the saved
// copies and every other period stay as they are. One transaction: a
// failure leaves the file as it was and reaches the caller as db::Error.
void CopyGenjoToKaizen0(db::Connection& c, int period);

// Seeds the period's working case when it is empty; true when it did.
bool SeedWorkingCaseIfEmpty(db::Connection& c, int period);

}  // namespace simulation
