#pragma once

// The data step of the financial improvement screens: a sheet read with the
// period's carried totals, the adjustments written back, the whole period's
// adjustments cleared. Every write runs in one transaction on the caller's
// connection: a failure rolls all of it back and reaches the caller as
// db::Error (or std::exception), the data file as it was.

#include "database/Database.h"
#include "statements/improvement/ImprovementSheet.h"

namespace statements::improvement {

// CountSheetRows: the visible lines of codes from..to of the period.
int countSheetRows(db::Connection& c, int period, int from, int to);

// LoadZaihyoSheet and the subtotals that follow it, by the layout of the
// region the period was made for: the visible lines of codes from..to of
// the period in code order, with their four amounts and flags (a line
// whose amount may not be edited is locked), the carried
// totals of the four columns seeded from the period (a period without lines
// leaves them as they are), then the sheet's subtotals and the chain. A
// sheet with more lines than the grid has rows keeps the first ones.
void loadSheet(db::Connection& c, int period, int from, int to, ImprovementSheet& sheet);

// SaveZaihyoSheet: 借方, 貸方 and 改善後残高 of every row by its own account
// code (an empty cell as Null); the carried retained earnings and cost
// totals of 借方, 貸方 and 改善後残高 to their lines (the individual form
// writes only values other than 0); CalcKaizenZaihyo; for the individual
// form CalcYScore(2). One transaction.
void saveSheet(db::Connection& c, int period, const ImprovementSheet& sheet);

// The clear: 借方, 貸方 and 改善後残高 of every line of the period emptied,
// then CalcKaizenZaihyo and CalcYScore(2). One transaction.
void clearAdjustments(db::Connection& c, int period);

}  // namespace statements::improvement
