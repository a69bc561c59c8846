#pragma once

// Equity and profit score X2: X21 from the equity (or its two-year average),
// X22 from the average profit before interest, tax and depreciation, and X2
// as their mean, at least 454.

#include <array>

#include "engine/PointTables.h"
#include "engine/StatementLines.h"

namespace engine {

// Statement amounts of one period and calculation case, thousand yen.
struct X2Inputs {
    Amount equity = 0;                       // 319 自己資本額（当期）
    Amount equityPrevious = 0;               // 829 自己資本額（前期）
    Amount operatingProfit = 0;              // 469 営業利益（当期）
    Amount operatingProfitPrevious = 0;      // 832 営業利益（前期）
    DepreciationLines depreciation;          // 436, 536|552, 724, 729
    DepreciationLines depreciationPrevious;  // 831, 835, 836, 837
    // 1: the equity of the period alone (基準決算); any other value: the
    // two-year average (2年平均). An empty stored basis counts as 1.
    int equityBasis = 1;
};

struct X2Result {
    // The calculation work area of an X2 run, indexes 0 to 11:
    // 0 equity, 1 previous equity, 2 operating profit, 3 to 6 depreciation
    // (436, 724, 729, 536|552), 7 previous operating profit, 8 to 11
    // previous depreciation (831, 835, 836, 837).
    std::array<Amount, 12> calcWork{};
    int equityBasis = 1;        // work index 20
    Amount profitCurrent = 0;   // work index 21: 利払前税引前償却前利益（当期）
    Amount profitPrevious = 0;  // work index 22: the same of the period before

    Amount x21BaseRaw = 0;  // 自己資本額 before the floor
    Amount x21Base = 0;     // at least 0
    Amount x22BaseRaw = 0;  // 平均利益額 before the floor
    Amount x22Base = 0;     // at least 0
    PointLookup x21;
    PointLookup x22;
    int x2BeforeFloor = 0;  // Int((X21 + X22) / 2)
    int scoreFloor = 454;
    int x2 = 0;
};

PointLookup CalcX21Score(Amount v);
PointLookup CalcX22Score(Amount v);

X2Result computeX2(const X2Inputs& in);

}  // namespace engine
