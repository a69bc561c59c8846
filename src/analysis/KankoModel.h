#pragma once

// The work-type grid behind every view of it: the completed amounts with X1,
// the staff counts and the prime-contract amounts with Z, with P, the column
// totals, W5 and W, of one calculation case: the current state (the two
// halves of the current-state grid) or the working improvement case (the
// three improvement views, one model each, all computing every score from
// the inputs so that a row has one P whichever view saved it last).
//
// The model holds the 34 Kandaka_Gj rows of GLB_Kessanki, each addressed by
// its 工種CD. Lines 0 to 32 are shown and written; position 33 has no line,
// is never written, and counts only in the completed-amount totals, W5 and W
// and in the prime-contract totals that include it.
// Editing changes the model only; recompute() runs every score again and
// save() writes the rows (and, for the first half, the W_Yoso settings and
// totals) in one transaction.

#include <array>
#include <chrono>
#include <optional>

#include "database/CodeLists.h"
#include "database/Database.h"
#include "database/WorkTypeInputs.h"
#include "engine/Rounding.h"
#include "engine/WScore.h"
#include "engine/X1Z.h"

namespace analysis {

inline constexpr int kKankoPositions = codes::kWorkTypeCount;  // 34
inline constexpr int kKankoLines = 33;                         // positions 0 to 32

// The three amounts of a line in their column order.
enum AmountColumn { kZenzenki = 0, kZenki = 1, kKijun = 2 };

struct KankoLine {
    // Inputs; an empty value is a blank cell (Null in the file).
    std::array<std::optional<engine::Amount>, 3> completed;  // 完工高前々期, 前期, 基準
    std::array<std::optional<engine::Amount>, 3> prime;  // 元請完工高前々期, 前期, 基準
    std::array<std::optional<int>, 6> staff;             // 技術者1 to 技術者6
    bool stored = false;                                 // the period's file holds the row

    // Derived by recompute().
    engine::KandakaAverage completedAverage;  // .average 年平均, .prevPart 前平均
    int x1 = 0;
    engine::KandakaAverage primeAverage;
    engine::Z1Result z1;  // from the six counts
    int z2 = 0;
    int z = 0;
    int p = 0;

    // The completed group: one of the three completed amounts is entered.
    bool completedInUse() const;
    // The staff and prime-contract group: one of the six counts (管理補佐
    // included) or of the three prime-contract amounts is entered.
    bool staffPrimeInUse() const;
};

struct KankoTotals {
    engine::Amount zenzenki = 0;
    engine::Amount zenki = 0;
    engine::Amount maeHeikin = 0;
    engine::Amount kijun = 0;
    engine::Amount heikin = 0;  // the averages the basis adopts
};

// What the grid reads at opening besides the rows.
struct KankoSettings {
    int caseCode = 1;  // 1 the current state, 2 the working improvement case
    int ruleVersion = 1;
    std::optional<int> storedBasis;   // W_Yoso 201; empty or 0 means 2
    std::optional<int> currentBasis;  // W_Yoso 201 of 現状, for the before blocks
    int y = 0;                        // Y of the case, taken once
    int x2 = 0;                       // X2 of the case, taken once
    scores::WItemInputs w;
    std::optional<std::chrono::year_month_day> periodEnd;  // for the later rules' W
};

class KankoModel {
  public:
    // What a save writes besides the rows: Completed the basis, the totals
    // of the averages, W5 and W; Staff then the stored P of the case's rows
    // again (RecalcPAllKoshu); StaffPrime and Prime the rows only.
    enum class Half { Completed, StaffPrime, Staff, Prime };

    KankoModel() = default;
    KankoModel(int period, const scores::WorkTypeRowInputs& rows, const KankoSettings& settings);

    // Reads GLB_Kessanki under GLB_RuleVersion for a calculation case: the
    // case's rows and W_Yoso items, the period end, and Y and X2 of the case
    // (case 1 by CalcYScore(1) and CalcX2Score(1, 0); case 2 the improved
    // statements of the period), and the current state's rows for the
    // before blocks. Recomputes before it returns.
    static KankoModel load(db::Connection& c, int caseCode = 1);
    static KankoModel load(int caseCode = 1);

    // The previous-period comparison: the current state of GLB_Kessanki
    // computed from its stored inputs with the Y and X2 of its current
    // statements (by period, whatever GLB_KiSelect names), and as the before
    // block the rows and the basis stored for the period before. Never
    // saved.
    static KankoModel loadComparison(db::Connection& c);

    int period() const { return period_; }
    int caseCode() const { return settings_.caseCode; }
    // The current state's basis in use (empty or 0 gives 2).
    int currentBasis() const;
    int ruleVersion() const { return settings_.ruleVersion; }
    int basis() const { return basis_; }
    int y() const { return settings_.y; }
    int x2() const { return settings_.x2; }
    const scores::WItemInputs& wItems() const { return settings_.w; }

    const KankoLine& line(int position) const;
    const std::array<KankoLine, kKankoPositions>& lines() const { return lines_; }
    // The current state's row as stored, for the before blocks.
    const scores::WorkTypeRowInput& before(int position) const;
    // The stored 前平均 and 平均 of the current state summed over positions 0
    // to 33 without the sub-types (.maeHeikin, .heikin; the rest 0).
    const KankoTotals& beforeCompletedTotals() const { return beforeCompleted_; }
    const KankoTotals& beforePrimeTotals() const { return beforePrime_; }

    // Edits; the caller runs recompute() after them (as a cell does when it
    // is left). A position outside 0 to 32 is ignored: 33 has no line.
    void setCompleted(int position, AmountColumn column, std::optional<engine::Amount> v);
    void setPrime(int position, AmountColumn column, std::optional<engine::Amount> v);
    void setStaff(int position, int staffClass, std::optional<int> v);  // class 0..5
    // 2 the two-year average, 3 the three-year average; any other value 2.
    void setBasis(int basis);

    void recompute();

    // First half: lines 0 to 32 and position 33, without the sub-types.
    const KankoTotals& completedTotals() const { return completedTotals_; }
    engine::Amount twoYearTotal() const { return twoYearTotal_; }
    engine::Amount threeYearTotal() const { return threeYearTotal_; }
    // Second half: the prime-contract amounts of lines 0 to 32, without the
    // sub-types.
    const KankoTotals& primeTotals() const { return primeTotals_; }
    // The same with position 33, which the prime-contract view counts.
    const KankoTotals& primeTotalsWithOther() const { return primeTotalsWithOther_; }

    const scores::WTotalResult& wTotal() const { return wTotal_; }
    int w5() const { return wTotal_.w5.points; }
    int w() const { return wTotal_.w; }

    // Writes lines 0 to 32 of the case in one transaction, with what the
    // kind adds (Half). A missing row or element is added. A failure rolls
    // back and reaches the caller as db::Error. Runs recompute() first.
    void save(db::Connection& c, Half half);
    void save(Half half);

  private:
    void setBefore(const scores::WorkTypeRowInputs& rows);

    int period_ = 0;
    KankoSettings settings_;
    int basis_ = 2;
    std::array<KankoLine, kKankoPositions> lines_{};
    KankoTotals completedTotals_;
    engine::Amount twoYearTotal_ = 0;
    engine::Amount threeYearTotal_ = 0;
    KankoTotals primeTotals_;
    KankoTotals primeTotalsWithOther_;
    scores::WorkTypeRowInputs before_{};
    KankoTotals beforeCompleted_;
    KankoTotals beforePrime_;
    scores::WTotalResult wTotal_;
};

}  // namespace analysis
