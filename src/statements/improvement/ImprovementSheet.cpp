/*
 * Keeps one statement sheet in memory and recomputes it after an adjustment. An edit passes
 * through the triplet rule, the row balances and the subtotals, each working on cells the step
 * before may have changed. The layout steps and the chain share the carried totals, which outlive
 * a change of sheet. A caller picks the sheet, fills the rows and sets the line count before
 * locking or calculating.
 */
#include "statements/improvement/ImprovementSheet.h"

#include <cmath>

#include "statements/ImprovementRule.h"
#include "statements/LayoutRun.h"

namespace statements::improvement {

namespace {

// The rows as a grid of numbers. Values land only on rows that hold a line:
// a target row past the sheet's lines is not shown. Over const rows it only
// reads.
template <class R>
struct RowGrid {
    // Deduced as const Rows when built in a const method; write and clear then still compile
    // because template members are instantiated only when used.
    R* rows;
    int lineCount;
    std::optional<double> number(int row, int column) const {
        const Yen& v = (*rows)[size_t(row)].cell[size_t(column)];
        if (!v) return std::nullopt;
        return double(*v);
    }
    bool excluded(int row) const { return (*rows)[size_t(row)].excluded; }
    bool subtract(int row) const { return (*rows)[size_t(row)].subtract; }
    void write(int row, int column, double v) {
        if (row < lineCount) (*rows)[size_t(row)].cell[size_t(column)] = std::llround(v);
    }
    void clear(int row, int column) {
        if (row < lineCount) (*rows)[size_t(row)].cell[size_t(column)].reset();
    }
};

double yen(const Yen& v) { return v ? double(*v) : 0.0; }

// The value of a summary entry, and the line it is loaded from in the region.
int loadLine(const SheetDesign& design, int value, bool regional) {
    // Only the first code of an entry is returned, and 0 when the design has no entry for the
    // value.
    for (const SummaryEntry& e : design.summary) {
        if (e.value != value) continue;
        return regional && e.regional[0] != 0 ? e.regional[0] : e.standard[0];
    }
    return 0;
}

}  // namespace

ImprovementSheet::ImprovementSheet(int legalForm, bool regional, int dataVersion)
    : legalForm_(legalForm == 1 ? 1 : 2),
      regional_(regional),
      dataVersion_(dataVersion),
      design_(legalForm == 1 ? &corporationDesign() : &individualDesign()) {
    // Sized to the design's summary, because a summary value is used directly as the index.
    for (Values& v : carriedTotals) v.assign(design_->summary.size(), 0.0);
}

// The layout is looked up with the region set at this moment, so setRegional has to come first.
// Triplets given by useTriplets are replaced.
void ImprovementSheet::setSheet(int firstCode) {
    firstCode_ = firstCode;
    layout_ = findLayout(legalForm_, firstCode, regional_, dataVersion_);
    triplets_ = findTriplets(legalForm_, firstCode, dataVersion_);
}

void ImprovementSheet::clearRows() {
    rows = Rows{};
    lineCount = 0;
}

// Needs the loaded line count: a middle row at or past it is skipped.
void ImprovementSheet::lockTriplets() {
    for (const Triplet& t : triplets_) {
        if (t.middle < lineCount) rows[size_t(t.middle)].locked = true;
    }
}

double ImprovementSheet::sumRows(int first, int last, int column) const {
    return layoutrun::rangeSum(RowGrid{&rows, lineCount}, first, last, column);
}

void ImprovementSheet::rowBalances() {
    for (int i = 0; i < lineCount; ++i) {
        Row& r = rows[size_t(i)];
        r.cell[kAfter] =
            std::llround(AfterImprovementBalance(yen(r.cell[kAmount]), yen(r.cell[kDebit]),
                                                 yen(r.cell[kCredit]), r.debitLine, r.subtract));
    }
}

bool ImprovementSheet::applyTriplet(int row, int column) {
    if (column != kDebit && column != kCredit) return false;
    RowGrid g{&rows, lineCount};
    return layoutrun::runTriplet(triplets_, g, row, column, layoutrun::TripletBoth::Added);
}

void ImprovementSheet::subtotals() {
    RowGrid g{&rows, lineCount};
    // A sheet without a layout skips the steps, but the chain below still runs.
    if (layout_) {
        for (int column = 0; column < kValueColumns; ++column) {
            layoutrun::runSteps(layout_->steps, g, carriedTotals[size_t(column)], column);
        }
    }
    // The chain: the amounts stand as stored; the adjusted columns follow
    // the sheet on screen.
    for (int column = kDebit; column < kValueColumns; ++column) {
        runTotals(design_->summary, carriedTotals[size_t(column)]);
    }
}

bool ImprovementSheet::edit(int row, int column, Yen value) {
    if (column != kDebit && column != kCredit) return false;
    if (row < 0 || row >= lineCount || rows[size_t(row)].locked) return false;
    rows[size_t(row)].cell[size_t(column)] = value;
    // The triplet goes first since it can change the middle row's debit or credit, which the
    // balances read. A false result only means the row belongs to no triplet, so it is ignored.
    applyTriplet(row, column);
    rowBalances();
    subtotals();
    return true;
}

// The enumerators differ by legal form, so the value is only meaningful with the design passed in.
std::array<CarriedWrite, 3> carriedWrites(const SheetDesign& design, bool regional) {
    const bool corporation = design.legalForm == 1;
    const int retained = corporation ? int(corp::Krj) : int(indiv::Msr);
    const int cost = corporation ? int(corp::Cost) : int(indiv::Cost);
    const int sideCost = corporation ? int(corp::SideCost) : int(indiv::SideCost);
    return {{{retained, loadLine(design, retained, regional)},
             {cost, loadLine(design, cost, regional)},
             {sideCost, loadLine(design, sideCost, regional)}}};
}

}  // namespace statements::improvement
