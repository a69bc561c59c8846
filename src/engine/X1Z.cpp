#include "engine/X1Z.h"

namespace engine {

KandakaAverage computeKandakaAverages(int basis, Amount p2, Amount p1, Amount p0) {
    KandakaAverage r;
    // Int(s / 2 + 0.5) = Int((s + 1) / 2) and Int(t / 3 + 0.5) = Int((2t + 3) / 6)
    // for whole s and t: the exact forms of the review's half-up averages.
    r.twoYear = floorDiv(p1 + p0 + 1, 2);
    // The earlier two periods are averaged and rounded first, then weighted
    // twice against the period itself; this is not the plain three-period mean.
    r.earlierHalf = floorDiv(p2 + p1 + 1, 2);
    r.threeYear = floorDiv(2 * (2 * r.earlierHalf + p0) + 3, 6);
    if (basis == 2) {
        r.average = r.twoYear;
        r.prevPart = p1;
    } else {
        r.average = r.threeYear;
        r.prevPart = r.earlierHalf;
    }
    return r;
}

Amount CalcKandakaAverage(int basis, Amount p2, Amount p1, Amount p0) {
    return computeKandakaAverages(basis, p2, p1, p0).average;
}

Amount CalcKandakaPrevPart(int basis, Amount p2, Amount p1, Amount p0) {
    return computeKandakaAverages(basis, p2, p1, p0).prevPart;
}

PointLookup CalcX1Score2008(Amount averageCompleted) {
    return lookupPoints(kX1Rule2008, averageCompleted);
}

PointLookup CalcX1Score2011(Amount averageCompleted) {
    return lookupPoints(kX1Rule2011, averageCompleted);
}

PointLookup CalcZ2Score2008(Amount averagePrimeContract) {
    return lookupPoints(kZ2Rule2008, averagePrimeContract);
}

PointLookup CalcZ2Score2011(Amount averagePrimeContract) {
    return lookupPoints(kZ2Rule2011, averagePrimeContract);
}

Z1Result CalcZ1Score(const StaffCounts& counts) {
    Z1Result r;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        r.staffValue += static_cast<Amount>(kStaffWeights[i]) * counts[i];
    }
    r.z1 = lookupPoints(kZ1, r.staffValue);
    return r;
}

ZResult CalcZScore(int z1, int z2) {
    ZResult r;
    // 0.8 × Z1 + 0.2 × Z2 with the weights taken exactly.
    r.weighted = static_cast<int>(floorDiv(4LL * z1 + z2, 5));
    r.z = r.weighted < r.minimum ? r.minimum : r.weighted;
    return r;
}

}  // namespace engine
