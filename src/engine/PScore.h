#pragma once

// Total score P (総合評定値) of one work type.

namespace engine {

struct PResult {
    // 0.25 × X1 + 0.15 × X2 + 0.2 × Y + 0.25 × Z + 0.15 × W, always a
    // multiple of 0.05.
    double weightedSum = 0;
    int p = 0;  // Int(weightedSum + 0.501): a half goes up, less goes down
};

PResult CalcPScore(int x1, int x2, int y, int z, int w);

}  // namespace engine
