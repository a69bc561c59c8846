#pragma once

// Running the subtotal layouts over a grid, whatever its cells hold: the
// entry sheets keep the texts of their cells, the improvement sheets keep
// amounts in yen. A grid gives
//   std::optional<double> number(int row, int column) const  (none: empty)
//   bool excluded(int row) const, bool subtract(int row) const
//   void write(int row, int column, double v), void clear(int row, int column)
// and decides itself which rows it shows a written value on.
//
// Plain C++: no Qt, no data file.

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "statements/SheetLayouts.h"

namespace statements::layoutrun {

// Signed sum of one column over rows first to last: rows left out of sums
// and empty cells add nothing, subtracted rows are subtracted.
template <class Grid>
double rangeSum(const Grid& g, int first, int last, int column) {
    double sum = 0;
    for (int i = std::max(first, 0); i <= last && i < kSheetRows; ++i) {
        if (g.excluded(i)) continue;
        const std::optional<double> v = g.number(i, column);
        if (!v) continue;
        if (g.subtract(i)) {
            sum -= *v;
        } else {
            sum += *v;
        }
    }
    return sum;
}

// The number in one cell without the row's flags, 0 when empty.
template <class Grid>
double cell(const Grid& g, int row, int column) {
    if (row < 0 || row >= kSheetRows) return 0;
    return g.number(row, column).value_or(0);
}

template <class Grid>
double evaluate(const Expr& expr, const Grid& g, const std::vector<double>& values, int column) {
    double sum = 0;
    for (const Term& t : expr.view()) {
        double v = 0;
        switch (t.kind) {
            case Term::Range:
                v = rangeSum(g, t.a, t.b, column);
                break;
            case Term::Cell:
                v = cell(g, t.a, column);
                break;
            case Term::Value:
                v = values[size_t(t.a)];
                break;
        }
        if (t.sign < 0) {
            sum -= v;
        } else {
            sum += v;
        }
    }
    return sum;
}

// The steps of a layout over one column, in order: each keeps its value and
// writes the rows it names.
template <class Grid>
void runSteps(std::span<const Step> steps, Grid& g, std::vector<double>& values, int column) {
    for (const Step& s : steps) {
        const double v = evaluate(s.expr, g, values, column);
        if (s.value != kNoValue) values[size_t(s.value)] = v;
        for (const Target& t : {s.to, s.also}) {
            if (t.row >= 0 && t.row < kSheetRows) g.write(t.row, column, v);
        }
    }
}

// What the middle row of a triplet shows when the first and the last row
// both hold a number. The amounts give the book value, the asset less the
// depreciation accumulated on it: first - last. An adjustment moves the book
// value the same way on both rows (a debit raises the asset and lowers the
// depreciation deducted from it; a credit does the reverse), so the middle
// row's debit or credit is the two added: first + last.
enum class TripletBoth { FirstLessLast, Added };

// The triplet rule for an edited row: the middle row becomes the first and
// the last combined as `both` says, or the one of them that holds a number,
// or empty. False when the row is no first or last row of a triplet.
template <class Grid>
bool runTriplet(std::span<const Triplet> triplets, Grid& g, int row, int column, TripletBoth both) {
    for (const Triplet& t : triplets) {
        if (row != t.first && row != t.last) continue;
        const std::optional<double> first = g.number(t.first, column);
        const std::optional<double> last = g.number(t.last, column);
        if (first && last) {
            g.write(t.middle, column, both == TripletBoth::Added ? *first + *last : *first - *last);
        } else if (first) {
            g.write(t.middle, column, *first);
        } else if (last) {
            // The deduction alone shows as it is, not negated.
            g.write(t.middle, column, *last);
        } else {
            g.clear(t.middle, column);
        }
        return true;
    }
    return false;
}

}  // namespace statements::layoutrun
