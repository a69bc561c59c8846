#pragma once

// Statement lines that more than one score reads. All amounts are thousand
// yen, each line converted by toThousandYen before it is stored here.

#include "engine/Rounding.h"

namespace engine {

// 減価償却実施額: the depreciation lines of the selling and administrative
// expenses, the completed-works cost report and the side-business cost
// report. Current period: lines 436, 536 (552 in the regional layout), 724,
// 729; previous period: lines 831, 835, 836, 837.
struct DepreciationLines {
    Amount sellingAndAdmin = 0;        // 436 / 831
    Amount completedWorksCost = 0;     // 536 or 552 / 835
    Amount sideBusinessCost = 0;       // 724 / 836
    Amount sideBusinessCostOther = 0;  // 729 / 837

    constexpr Amount total() const {
        return sellingAndAdmin + completedWorksCost + sideBusinessCost + sideBusinessCostOther;
    }
};

}  // namespace engine
