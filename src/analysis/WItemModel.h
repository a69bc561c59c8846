#pragma once

// What a current-state X2/W screen holds while it is open: the W_Yoso items
// of GLB_Kessanki in the current-state column (現状), the equity basis of X2,
// the average completed amount for W5, the X2 figures and the points of the
// last recompute. Loading reads the period once; recompute() keeps the
// stored basis (row 1) equal to the one shown, runs X2 and recomputes every
// point; save() writes by 要素CD in one transaction and has P rewritten.

#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "analysis/WItemRecompute.h"
#include "database/Database.h"

namespace analysis {

// How wide the screen holds a value, as the stored layout keeps it.
enum class WItemWidth { Byte, Int16, Int32 };

// A value held within `width`: Byte 0 to 255, Int16 and Int32 their signed
// ranges.
std::int64_t withinWidth(std::int64_t v, WItemWidth width);

// The X2 figures of the last recompute, kept by the screen so that a later
// run by another window does not change what it shows.
struct WItemX2 {
    std::int64_t equityPrevious = 0;  // GLB_CalcWork(1)
    std::int64_t equity = 0;          // GLB_CalcWork(0)
    std::int64_t profitPrevious = 0;  // GLB_CalcWork(22)
    std::int64_t profit = 0;          // GLB_CalcWork(21)
    int x21 = 0;
    int x22 = 0;
    int x2 = 0;
};

// One column of a two-column screen: the period and calculation case it
// reads, and whether the user edits it (recomputed, row 1 kept equal to the
// basis shown, saved) or it is only recomputed for the display (nothing
// written).
struct WItemSide {
    int period = 0;
    int caseCode = 1;
    bool edited = true;
    // False: the points and W are shown as stored, never recomputed.
    bool recomputed = true;
};

// The left column of a two-column screen: the stored items of its period and
// case as the before cells show them, and X2 of that period and case.
struct WItemBefore {
    int period = 0;
    int caseCode = 1;
    // Present rows; a Null value is held as 0, a missing row is absent.
    std::map<int, std::int64_t> stored;
    WItemX2 x2;
    int basis = 1;

    // The cell text of a stored value: empty for a missing row.
    QString text(int code, bool comma) const;
    // The period's own rule version (row 210): 1 when the row is missing.
    int ruleVersion() const;
    // The two young-staff points (224 and 227) as stored, a missing row 0.
    std::int64_t youngPoints() const;
    // The average completed amount for W5 as stored: 202 when 201 holds 2,
    // 203 for any other value but 0; empty when 201 is 0, Null or missing.
    QString averageText() const;
};

class WItemModel {
  public:
    WItemModel() = default;

    // The two-column form: `side` is read as load() reads the current state,
    // from its period and the W_Yoso column of its case; `before`, when
    // given, is read as stored with X2 of its own period and case.
    static WItemModel load(db::Connection& c, const WItemSide& side,
                           const std::optional<WItemSide>& before);
    int caseCode() const { return side_.caseCode; }
    bool edited() const { return side_.edited; }
    bool recomputed() const { return side_.recomputed; }
    // The stored value of `code` as a cell shows it: empty for a missing
    // row, Null "0".
    QString storedText(int code, bool comma) const;
    // The period's own rule version as stored in row 210: 1 when missing.
    int storedRuleVersion() const;
    // The two young-staff points (224 and 227) as stored, a missing row 0.
    std::int64_t storedYoungPoints() const;
    const std::optional<WItemBefore>& before() const { return before_; }

    // Reads the rows of GLB_Kessanki under GLB_RuleVersion, the period end
    // (GLB_KijunDate) and the average completed amount: row 202 when row 201
    // holds 2, row 203 when it holds another value, 0 when it is 0, Null or
    // missing. The equity basis is read as the X2 run reads it (empty or 1:
    // 1, anything else 2). No recompute yet.
    static WItemModel load(db::Connection& c);

    int period() const { return period_; }
    int ruleVersion() const { return ruleVersion_; }
    // The period has W_Yoso rows.
    bool hasRows() const { return !stored_.empty(); }

    // The stored value of an item as the screen takes it: Null and a missing
    // row read 0; a rule-4-only item reads 0 below rule 4; the rest is held
    // within `width`. A value outside the codes or the range the entry takes
    // stays as stored: opening a screen never changes what its save writes.
    std::int64_t storedItem(int code, WItemWidth width, bool rule4Only) const;

    int basis() const { return basis_; }
    // 1 the period's equity, 2 the two-period average; 0 (an emptied cell)
    // is 1.
    void setBasis(int basis);

    std::int64_t value(int code) const { return itemValue(values_, code); }
    void setValue(int code, std::int64_t v) { values_[code] = v; }
    const WItemValues& values() const { return values_; }

    engine::Amount averageCompleted() const { return averageCompleted_; }
    const std::optional<std::chrono::year_month_day>& periodEnd() const { return periodEnd_; }

    // Writes the basis into row 1 of the case's column where the row does not
    // hold it already (a missing row is added; a side that is not edited
    // writes nothing), runs X2 of the case and recomputes every
    // point; leaves the W5 parts in GLB_W5Value, GLB_W5KaikeiPoints and
    // GLB_W5KansaPoints for the W5 check window.
    void recompute(db::Connection& c);
    void recompute();
    // After an item other than the basis changed: X2 depends on the basis
    // and the statements only, so it is kept; the points and the W5 parts
    // are recomputed without the data file.
    void recomputeItems();
    // The points alone, without the data file (the basis and X2 stay).
    void recomputePoints();

    const WItemX2& x2() const { return x2_; }
    const WItemScores& scores() const { return scores_; }

    // What the save writes under `code`: a point of the last recompute, or
    // the item value.
    std::int64_t saveValue(int code) const;

    // In one transaction: row 1 := the basis, every code of `owned` := its
    // saveValue(), a missing row added with the 要素名 of the data-set
    // template, then RecalcPAllKoshu (of the case, for the working case).
    // Rows not named are never touched. A failure rolls all of it back and
    // reaches the caller as db::Error. A side that is not edited is never
    // saved.
    void save(db::Connection& c, std::span<const int> owned);
    void save(std::span<const int> owned);

  private:
    void readX2(db::Connection& c);

    WItemSide side_;
    std::optional<WItemBefore> before_;
    int period_ = 0;
    int ruleVersion_ = 1;
    std::map<int, std::int64_t> stored_;  // present rows, Null read as 0
    std::optional<std::int64_t> storedBasis_;
    int basis_ = 1;
    WItemValues values_;
    engine::Amount averageCompleted_ = 0;
    std::optional<std::chrono::year_month_day> periodEnd_;
    WItemX2 x2_;
    WItemScores scores_;
};

}  // namespace analysis
