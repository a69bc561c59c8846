#pragma once

#include "database/Database.h"

// Previous-period lines 820-838 and two-periods-back lines 800-808 of a
// period, filled from the statements of the earlier periods in the working
// file. The source line of a figure follows the source period's data
// version (codes::carryOverSourceLine), as its own data tells it
// (layoutDataVersion): a period without a version line is read by the
// layout of the region it was made for. Nothing is written when the source
// period has no statement lines; a missing or empty source line gives 0; a
// target line the period lacks is skipped. The writes of one call are
// committed together.
//
// The result tells whether the source period had statement lines: false
// means nothing was carried, so that a screen can say so instead of
// showing the old figures as if they had been copied.
//
// `target` chooses the file of the target lines: 1 the statement file
// "dorv_tmp.dat", any other value the working file (what the screens pass).
bool CarryPrevPeriodAmounts(int period, int target);
bool CarryPrev2PeriodAmounts(int period, int target);

// The same with the files already open (source and target may be the same
// connection).
bool CarryPrevPeriodAmounts(db::Connection& source, db::Connection& target, int period);
bool CarryPrev2PeriodAmounts(db::Connection& source, db::Connection& target, int period);
