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

class WItemModel {
  public:
    WItemModel() = default;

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
    // row read 0; a rule-4-only item reads 0 below rule 4; a value above
    // `clampAbove` (when given) reads 0; the rest is held within `width`.
    std::int64_t storedItem(int code, WItemWidth width, std::optional<int> clampAbove,
                            bool rule4Only) const;

    int basis() const { return basis_; }
    // 1 the period's equity, 2 the two-period average; 0 (an emptied cell)
    // is 1.
    void setBasis(int basis);

    std::int64_t value(int code) const { return itemValue(values_, code); }
    void setValue(int code, std::int64_t v) { values_[code] = v; }
    const WItemValues& values() const { return values_; }

    engine::Amount averageCompleted() const { return averageCompleted_; }
    const std::optional<std::chrono::year_month_day>& periodEnd() const { return periodEnd_; }

    // Writes the basis into row 1 where the row does not hold it already (a
    // missing row is added), runs CalcX2Score(1, 0) and recomputes every
    // point; leaves the W5 parts in GLB_W5Value, GLB_W5KaikeiPoints and
    // GLB_W5KansaPoints for the W5 check window.
    void recompute(db::Connection& c);
    void recompute();
    // The points alone, without the data file (the basis and X2 stay).
    void recomputePoints();

    const WItemX2& x2() const { return x2_; }
    const WItemScores& scores() const { return scores_; }

    // What the save writes under `code`: a point of the last recompute, or
    // the item value.
    std::int64_t saveValue(int code) const;

    // In one transaction: row 1 := the basis, every code of `owned` := its
    // saveValue(), a missing row added with the 要素名 of the data-set
    // template, then RecalcPAllKoshu. Rows not named are never touched. A
    // failure rolls all of it back and reaches the caller as db::Error.
    void save(db::Connection& c, std::span<const int> owned);
    void save(std::span<const int> owned);

  private:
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
