#pragma once

#include "database/Database.h"

// Conversion of the working company file between corporation and individual
// business. It keeps only the current period (GLB_Kessanki) and empties its
// amounts; the statement lines take the other legal form's names and flags.
// Each routine is all or nothing (one db::Transaction, nested in the
// caller's, which also writes the new legal form into jigyo_mas).

// Deletes every other period from Ks_Ki and the period tables and clears
// the amounts, completed amounts and X1/Z/P scores of what is left. The
// prime-contract amounts, staff counts, improvement cases, saved slots, W
// items and questions stay.
void ClearOtherPeriods(db::Connection& c);

// `flag` 0 clears the other periods first (every caller passes 0).
void ConvertToKojin(db::Connection& c, int flag);
void ConvertToHojin(db::Connection& c, int flag);
