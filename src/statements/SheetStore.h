#pragma once

// Reading and writing the rows of a statement sheet screen: the visible
// lines of a code range of Ks_Zaihyo, the summary values of the whole
// period, and the write-back of names and amounts by account code.

#include <QString>
#include <span>

#include "database/Database.h"
#include "statements/SheetModel.h"

namespace statements {

// Ks_Zaihyo column of a value column of the grid.
QString valueColumnName(int column);

// The visible lines of codes from..to of a period in code order, into the
// model's rows: names, marks, the texts of `column` and the flags. A sheet
// with more lines than the grid has rows keeps the first ones.
void loadSheetLines(db::Connection& c, int period, int from, int to, SheetModel& model,
                    int column = kAmount);

// The summary values of `column` from the period's lines by the design's
// load codes (a missing line or an empty amount counts 0). A period without
// lines leaves the values as they are; false then.
bool loadSummaryValues(db::Connection& c, int period, bool regional, SheetModel& model,
                       int column = kAmount);
// The same into the values of a design's summary for the columns `first`
// on, one per element of `values`, with one read of the period.
bool loadSummaryValues(db::Connection& c, int period, bool regional, const SheetDesign& design,
                       std::span<Values> values, int first);

// Writes the rows back by their own account code: the amount of `column`
// (Null when empty) and, with `names`, the line name (Null when empty).
// Rows without a line are skipped.
void saveSheetLines(db::Connection& c, int period, const SheetModel& model, int column = kAmount,
                    bool names = true);

}  // namespace statements
