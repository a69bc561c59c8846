#pragma once

// Completed-amount score X1 and technical-staff score Z of one work type:
// the two- or three-year averages of the completed and prime-contract
// amounts, the X1, Z2 and Z1 point tables, and Z.

#include <array>

#include "engine/PointTables.h"
#include "engine/Rounding.h"

namespace engine {

// Average basis: 2 is the two-year average, any other value the three-year
// average (the callers pass 2 when the stored basis is empty or 0).
struct KandakaAverage {
    Amount twoYear = 0;      // Int((p1 + p0) / 2 + 0.5)
    Amount earlierHalf = 0;  // m = Int((p2 + p1) / 2 + 0.5)
    Amount threeYear = 0;    // Int((2 × m + p0) / 3 + 0.5)
    Amount average = 0;      // the one the basis adopts
    Amount prevPart = 0;     // 完工高前平均: p1 (basis 2) or m
};

// p2: the period two before, p1: the period before, p0: the period itself.
KandakaAverage computeKandakaAverages(int basis, Amount p2, Amount p1, Amount p0);

Amount CalcKandakaAverage(int basis, Amount p2, Amount p1, Amount p0);
Amount CalcKandakaPrevPart(int basis, Amount p2, Amount p1, Amount p0);

// The 2008 functions serve rule 1, the 2011 ones rules 2 to 4
// (usesRules2011 in engine/RuleVersion.h).
PointLookup CalcX1Score2008(Amount averageCompleted);
PointLookup CalcX1Score2011(Amount averageCompleted);
PointLookup CalcZ2Score2008(Amount averagePrimeContract);
PointLookup CalcZ2Score2011(Amount averagePrimeContract);

// Staff counts of a work type in the order of its columns 技術者1 to 技術者6.
using StaffCounts = std::array<int, 6>;

// Weights of the staff classes in the technical-staff value.
inline constexpr StaffCounts kStaffWeights{6, 5, 3, 2, 1, 4};

struct Z1Result {
    Amount staffValue = 0;  // 技術職員数値
    PointLookup z1;
};

Z1Result CalcZ1Score(const StaffCounts& counts);

struct ZResult {
    int weighted = 0;  // Int(0.8 × Z1 + 0.2 × Z2) before the floor
    int minimum = 450;
    int z = 0;
};

ZResult CalcZScore(int z1, int z2);

}  // namespace engine
