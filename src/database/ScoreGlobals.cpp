/*
 * Spreads engine results over the GLB_ variables, narrowing scores to 16 bits where the variable
 * is that wide. Y and X2 runs arrive finished through the store functions, while the Calc wrappers
 * call the engine themselves, note the band or partial values and return the points. Both kinds of
 * run write GLB_CalcWork, so its first slots belong to whichever was stored last.
 */
#include "database/ScoreGlobals.h"

#include <algorithm>

#include "engine/WScore.h"
#include "state/GlobalState.h"

namespace {

engine::YResult lastY;

}  // namespace

// The reference stays good for the life of the program, but the next storeYResult changes what it
// shows.
const engine::YResult& lastYResult() { return lastY; }

void storeYResult(const engine::YResult& r) {
    lastY = r;
    // Slots past the engine array's length keep their values, so 20 to 22 of an earlier X2 run
    // survive.
    std::copy(r.calcWork.begin(), r.calcWork.end(), GLB.GLB_CalcWork.begin());
    GLB.GLB_YInputs = r.cashFlowItems;
    GLB.GLB_YRatio = r.ratioValues();
    GLB.GLB_YChartValue = r.chart;
    GLB.GLB_YValueA = r.valueA.a;
    GLB.GLB_YScore = static_cast<int16_t>(r.score.y);
}

void storeX2Result(const engine::X2Result& r) {
    std::copy(r.calcWork.begin(), r.calcWork.end(), GLB.GLB_CalcWork.begin());
    GLB.GLB_CalcWork[20] = r.equityBasis;
    GLB.GLB_CalcWork[21] = r.profitCurrent;
    GLB.GLB_CalcWork[22] = r.profitPrevious;
    GLB.GLB_X21BaseRaw = r.x21BaseRaw;
    GLB.GLB_X21Base = r.x21Base;
    GLB.GLB_X22BaseRaw = r.x22BaseRaw;
    GLB.GLB_X22Base = r.x22Base;
    GLB.GLB_X21Score = static_cast<int16_t>(r.x21.points);
    GLB.GLB_X22Score = static_cast<int16_t>(r.x22.points);
    // The scores above are replaced on every run, the bands only on a match.
    storeBand(GLB.GLB_X21Band, r.x21);
    storeBand(GLB.GLB_X22Band, r.x22);
    GLB.GLB_ScoreFloor[0] = static_cast<int16_t>(r.scoreFloor);
    GLB.GLB_X2Score = static_cast<int16_t>(r.x2);
}

void storeBand(int16_t& band, const engine::PointLookup& lookup) {
    if (lookup.matched()) band = static_cast<int16_t>(lookup.band);
}

namespace {

int16_t pointsWithBand(int16_t& band, const engine::PointLookup& lookup) {
    storeBand(band, lookup);
    return static_cast<int16_t>(lookup.points);
}

}  // namespace

int16_t CalcX1Score2008(engine::Amount averageCompleted) {
    return pointsWithBand(GLB.GLB_X1Band, engine::CalcX1Score2008(averageCompleted));
}

int16_t CalcX1Score2011(engine::Amount averageCompleted) {
    return pointsWithBand(GLB.GLB_X1Band, engine::CalcX1Score2011(averageCompleted));
}

int32_t CalcZ1Score(const engine::StaffCounts& counts) {
    const engine::Z1Result r = engine::CalcZ1Score(counts);
    storeBand(GLB.GLB_Z1Band, r.z1);
    return r.z1.points;
}

int16_t CalcZ2Score2008(engine::Amount averagePrimeContract) {
    return pointsWithBand(GLB.GLB_Z2Band, engine::CalcZ2Score2008(averagePrimeContract));
}

int16_t CalcZ2Score2011(engine::Amount averagePrimeContract) {
    return pointsWithBand(GLB.GLB_Z2Band, engine::CalcZ2Score2011(averagePrimeContract));
}

// Z1 comes in as 16 bits although CalcZ1Score returns 32, so the caller must bring it into range
// first.
int16_t CalcZScore(int16_t z1, int16_t z2) {
    const engine::ZResult r = engine::CalcZScore(z1, z2);
    GLB.GLB_ZMin = static_cast<int16_t>(r.minimum);
    return static_cast<int16_t>(r.z);
}

// Shares its band variable with storeX2Result, so a single lookup can move the band while
// GLB_X21Score keeps the last run's score.
int16_t CalcX21Score(engine::Amount v) {
    return pointsWithBand(GLB.GLB_X21Band, engine::CalcX21Score(v));
}

int16_t CalcX22Score(engine::Amount v) {
    return pointsWithBand(GLB.GLB_X22Band, engine::CalcX22Score(v));
}

int16_t CalcW5Score(uint8_t auditCode, engine::Amount totalAverageCompleted, int16_t count142,
                    int16_t count143) {
    const engine::W5Result r =
        engine::CalcW5Score(auditCode, totalAverageCompleted, count142, count143);
    GLB.GLB_W5Value = r.value;
    GLB.GLB_W5KaikeiPoints = r.kaikeiPoints;
    GLB.GLB_W5KansaPoints = r.kansaPoints;
    return static_cast<int16_t>(r.points);
}

int16_t CalcWScore2008(const std::array<int16_t, 6>& items) {
    std::array<int, 6> points{};
    for (std::size_t i = 0; i < items.size(); ++i) points[i] = items[i];
    const engine::WTotal2008 r = engine::CalcWScore2008(points);
    // Slot 0 holds the X2 floor from storeX2Result, so the two floors never overwrite each other.
    GLB.GLB_ScoreFloor[1] = static_cast<int16_t>(r.floor);
    return static_cast<int16_t>(r.w);
}
