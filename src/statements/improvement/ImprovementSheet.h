#pragma once

// The sheet of the financial improvement screens: one statement sheet of
// the period with, per line, its amount (金額), the user's debit and credit
// adjustments (借方, 貸方) and the balance after improvement (改善後残高), and
// the totals of the whole period that the sheets share (carried totals), per
// column. An edit recomputes the balances of the rows, the sheet's subtotal
// lines in all four columns and the chain of carried totals that keeps the
// retained earnings (281) balancing the improved balance sheet.
//
// The subtotal layouts and the carried totals are those of the entry sheets
// (SheetLayouts, SheetSummary): one table per legal form, region and data
// version, and one after-balance rule (AfterImprovementBalance).
//
// Plain C++: no Qt, no data file.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "statements/SheetLayouts.h"
#include "statements/SheetModel.h"
#include "statements/SheetSummary.h"

namespace statements::improvement {

// An amount in yen; no value is not 0.
using Yen = std::optional<int64_t>;

struct Row {
    int code = 0;  // 建設科目CD; 0 on a row without a line
    std::string name;
    std::string mark;  // 正負識別
    std::array<Yen, kValueColumns> cell{};
    bool debitLine = false;  // 貸借正負 1
    bool excluded = false;   // 集計識別 False: left out of every row sum
    bool subtract = false;   // 内部処理正負 1: subtracted in row sums
    bool locked = false;     // 金額編集識別 False, or a derived triplet row
};

using Rows = std::array<Row, kSheetRows>;

class ImprovementSheet {
  public:
    // legalForm: 1 the corporation's layouts and carried totals, anything
    // else the individual's; regional: the layouts of region "01".
    ImprovementSheet(int legalForm, bool regional, int dataVersion);

    int legalForm() const { return legalForm_; }
    bool regional() const { return regional_; }
    // The layouts of the region the period about to be loaded was made for.
    void setRegional(bool regional) { regional_ = regional; }
    int dataVersion() const { return dataVersion_; }
    const SheetDesign& design() const { return *design_; }

    // The sheet whose lines the rows are about to hold: its subtotal layout
    // (none for a sheet without subtotals) and its asset triplets.
    void setSheet(int firstCode);
    int firstCode() const { return firstCode_; }
    const Layout* layout() const { return layout_; }
    std::span<const Triplet> triplets() const { return triplets_; }
    // Another set of triplets for the sheet shown (the individual window of
    // a corporation).
    void useTriplets(std::span<const Triplet> triplets) { triplets_ = triplets; }

    // Empties the rows; the carried totals stay.
    void clearRows();
    // Locks the derived middle row of every triplet.
    void lockTriplets();

    // SumSheetRows: signed sum of one column over rows first to last.
    double sumRows(int first, int last, int column) const;
    // The after-improvement balance of every line of the sheet (an empty
    // cell counts 0).
    void rowBalances();
    // On the tangible-asset sheet, the triplet of an edited debit or credit
    // cell: the middle row takes the first and the last row added (the
    // entry sheet's amounts take first - last); false when the row is no
    // first or last row of one.
    bool applyTriplet(int row, int column);
    // CalcSheetSubtotals: the sheet's subtotal lines in all four columns,
    // then the chain of carried totals in 借方, 貸方 and 改善後残高.
    void subtotals();

    // A debit or credit cell left with `value`: the cell takes it, then the
    // triplet, the balances and the subtotals follow. A locked cell, a row
    // without a line or another column changes nothing (false).
    bool edit(int row, int column, Yen value);

    // A carried total of the design's summary (corp::Krj, indiv::Msr, ...).
    double carried(int column, int value) const {
        return carriedTotals[size_t(column)][size_t(value)];
    }

    Rows rows{};
    int lineCount = 0;  // rows 0 .. lineCount - 1 hold a line
    std::array<Values, kValueColumns> carriedTotals;

  private:
    int legalForm_;
    bool regional_;
    int dataVersion_;
    const SheetDesign* design_;
    const Layout* layout_ = nullptr;
    std::span<const Triplet> triplets_;
    int firstCode_ = 0;
};

// The carried totals a save writes back, as values of the design's summary:
// the retained earnings (281) and the two cost totals (完成工事原価,
// 兼業事業売上原価), each to its line in the region's layout.
struct CarriedWrite {
    int value;
    int line;
};
std::array<CarriedWrite, 3> carriedWrites(const SheetDesign& design, bool regional);

}  // namespace statements::improvement
