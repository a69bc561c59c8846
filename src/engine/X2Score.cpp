/*
 * Copies the statement amounts into a numbered work area, derives an equity base and a profit base
 * from it, looks up points for each and averages the two, keeping the intermediate values in the
 * result.
 */
#include "engine/X2Score.h"

namespace engine {

PointLookup CalcX21Score(Amount v) { return lookupPoints(kX21, v); }

PointLookup CalcX22Score(Amount v) { return lookupPoints(kX22, v); }

X2Result computeX2(const X2Inputs& in) {
    X2Result r;
    // The sums below read these by index, so the order matters. Completed-works cost stands last
    // among the current depreciation lines but second among the previous ones.
    r.calcWork = {in.equity,
                  in.equityPrevious,
                  in.operatingProfit,
                  in.depreciation.sellingAndAdmin,
                  in.depreciation.sideBusinessCost,
                  in.depreciation.sideBusinessCostOther,
                  in.depreciation.completedWorksCost,
                  in.operatingProfitPrevious,
                  in.depreciationPrevious.sellingAndAdmin,
                  in.depreciationPrevious.completedWorksCost,
                  in.depreciationPrevious.sideBusinessCost,
                  in.depreciationPrevious.sideBusinessCostOther};
    const auto& cw = r.calcWork;
    r.equityBasis = in.equityBasis;

    // The two-year average equity is rounded down, without an addend.
    r.x21BaseRaw = r.equityBasis == 1 ? cw[0] : floorDiv(cw[0] + cw[1], 2);
    r.x21Base = r.x21BaseRaw < 0 ? 0 : r.x21BaseRaw;
    r.x21 = CalcX21Score(r.x21Base);

    r.profitCurrent = cw[2] + cw[3] + cw[4] + cw[5] + cw[6];
    r.profitPrevious = cw[7] + cw[8] + cw[9] + cw[10] + cw[11];
    // Both periods count here whatever the equity basis, and a loss offsets a profit before the
    // floor: 1000 and −400 give 300.
    r.x22BaseRaw = floorDiv(r.profitCurrent + r.profitPrevious, 2);
    r.x22Base = r.x22BaseRaw < 0 ? 0 : r.x22BaseRaw;
    r.x22 = CalcX22Score(r.x22Base);

    r.x2BeforeFloor = (r.x21.points + r.x22.points) / 2;  // both points are positive
    r.x2 = r.x2BeforeFloor < r.scoreFloor ? r.scoreFloor : r.x2BeforeFloor;
    return r;
}

}  // namespace engine
