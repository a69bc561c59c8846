#pragma once

// The stored inputs of the per-work-type scores, shared by the work-type
// screens and the check windows that explain them: the Kandaka_Gj rows of a
// period placed by their 工種CD, the W items that W5 and the W total take,
// and the W total itself as both compute it.

#include <QString>
#include <array>
#include <chrono>
#include <optional>

#include "database/CodeLists.h"
#include "database/Database.h"
#include "engine/Rounding.h"
#include "engine/WScore.h"

namespace scores {

// One work-type row as stored. An empty value is a Null column, a column the
// table does not have, or a row the period lacks.
struct WorkTypeRowInput {
    // 完工高前々期, 完工高前期, 完工高基準
    std::array<std::optional<engine::Amount>, 3> completed;
    // 元請完工高前々期, 元請完工高前期, 元請完工高基準
    std::array<std::optional<engine::Amount>, 3> prime;
    std::array<std::optional<int>, 6> staff;  // 技術者1 to 技術者6
    int storedX1 = 0;                         // 評点x1, Null 0
    int storedZ1 = 0;                         // 評点z1, Null 0
    bool stored = false;                      // the period has the row

    // The derived columns as stored, for the before blocks of the
    // improvement screens: shown as they stand, never recomputed; empty for
    // a Null.
    std::optional<int> shownX1;                   // 評点X1
    std::optional<int> shownZ;                    // 評点Z
    std::optional<int> shownP;                    // 総合評点P
    std::optional<engine::Amount> completedPrev;  // 完工高前平均
    std::optional<engine::Amount> completedAvg;   // 完工高平均
    std::optional<engine::Amount> primePrev;      // 元請完工高前平均
    std::optional<engine::Amount> primeAvg;       // 元請完工高平均
};

using WorkTypeRowInputs = std::array<WorkTypeRowInput, codes::kWorkTypeCount>;

// The rows of `table` (Kandaka_Gj or Kandaka_Kz) for a period, each at the
// position its 工種CD names, so that a missing row reads as empty instead of
// shifting every later row under the wrong name. `prefix` names the
// calculation case of the columns read (empty the current state, 改0 the
// working improvement case).
WorkTypeRowInputs ReadWorkTypeRows(db::Connection& c, const QString& table, int period,
                                   const QString& prefix = QString());

// The W_Yoso items that W5 and the W total take; Null or a missing row reads
// as 0. The last four are read under the 2011 rules and later only.
struct WItemInputs {
    int w1 = 0;              // 100
    int w2 = 0;              // 110, the stored W2 that the 2008 rules add
    int w3 = 0;              // 120
    int w4 = 0;              // 130
    int auditCode = 0;       // 141 監査: 0 無, 1 書類提出, 2 会計参与, 3 会計監査人
    int count142 = 0;        // 公認会計士等数
    int count143 = 0;        // 二級登録経理試験合格者数
    int w6 = 0;              // 150
    int years = 0;           // 111 営業年数
    int rehabilitation = 0;  // 211 民事再生/会社更生
    int w7 = 0;              // 213
    int w8 = 0;              // 216
    // 201, the X1 average basis, read in the same pass (as ReadAverageBasis).
    std::optional<int> averageBasis;
};

// The W items of a period in one W_Yoso column (現状, 改善後0, ...).
WItemInputs ReadWItemInputs(db::Connection& c, int period, const QString& column, int ruleVersion);

// W_Yoso 201 of a period in a column: empty when the row, the column or the
// value is missing.
std::optional<int> ReadAverageBasis(db::Connection& c, int period, const QString& column);

// The average basis as the scores use it: empty or 0 gives 2.
int adoptedBasis(std::optional<int> storedBasis);

// The equity basis of X2 as the engine takes it: empty or 1 is the base
// period alone (1), anything else the two-period average (2).
int effectiveEquityBasis(std::optional<int> storedBasis);

// The two bases a period's scores were computed with, the only reading of
// W_Yoso 1 and 201 that a printed label may go by: equity 1 or 2
// (effectiveEquityBasis), average years 2 or 3 (adoptedBasis).
struct EffectiveBases {
    int equity = 1;
    int years = 2;
};
EffectiveBases ReadEffectiveBases(db::Connection& c, int period, const QString& column);

// W5 from the total of the adopted averages and the W total of the rule
// version: 10 × (W1 .. W6) at least 0 under the 2008 rules; from the 2011
// rules W2 recomputed from the years and the rehabilitation flag and the
// eight-item total by the period end.
struct WTotalResult {
    engine::W5Result w5;
    engine::W2Result w2;  // rule 1: points = the stored W2
    std::optional<engine::WTotal2008> total2008;
    std::optional<engine::WTotal8Items> total8Items;
    int w = 0;
};

WTotalResult ComputeWTotal(const WItemInputs& items, int ruleVersion,
                           engine::Amount totalAverageCompleted,
                           const std::optional<std::chrono::year_month_day>& periodEnd);

}  // namespace scores
