#include "engine/PScore.h"

#include "engine/Rounding.h"

namespace engine {

PResult CalcPScore(int x1, int x2, int y, int z, int w) {
    // In twentieths the weighted sum is the whole number n = 5 X1 + 3 X2 +
    // 4 Y + 5 Z + 3 W, and Int(n / 20 + 0.501) = Int((n + 10) / 20) exactly,
    // free of the binary error of 0.15 and 0.2.
    const long long n = 5LL * x1 + 3LL * x2 + 4LL * y + 5LL * z + 3LL * w;
    PResult r;
    r.weightedSum = static_cast<double>(n) / 20;
    r.p = static_cast<int>(floorDiv(n + 10, 20));
    return r;
}

}  // namespace engine
