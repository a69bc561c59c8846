#pragma once

// The adapter between the pure score engine and the shared state. The engine
// returns result structs; the screens, reports and check windows read the
// last run from the GLB_ result variables. Everything that copies a result
// into those variables lives here, so the engine stays free of state and the
// variables are written in one way only.
//
// The wrapped routines carry the names the screens call. Each computes through
// the engine and leaves behind what the screens expect after the call: the
// band of the point-table row used, the Z minimum, the W floor, the W5 parts.

#include <array>
#include <cstdint>

#include "engine/PointTables.h"
#include "engine/X1Z.h"
#include "engine/X2Score.h"
#include "engine/YScore.h"

// Copies a Y run into GLB_CalcWork 0..13, GLB_YInputs, GLB_YRatio,
// GLB_YChartValue, GLB_YValueA and GLB_YScore, and keeps the run itself for
// the Y check window: an X2 run overwrites GLB_CalcWork 0..11 in between.
void storeYResult(const engine::YResult& r);

// The last Y run that storeYResult copied; all zeros before the first run.
const engine::YResult& lastYResult();

// Copies an X2 run into GLB_CalcWork 0..11 and 20..22 (12 and 13 keep the
// last Y run's cash flows), the X21/X22 bases, scores and bands,
// GLB_ScoreFloor[0] and GLB_X2Score.
void storeX2Result(const engine::X2Result& r);

// A lookup that matched a row moves the band variable to that row; an amount
// below the table (negative) leaves it where the last lookup put it.
void storeBand(int16_t& band, const engine::PointLookup& lookup);

// Point tables. X1 and Z2 take the 2008 tables under rule 1, the 2011 tables
// under rules 2 to 4; the caller chooses.
int16_t CalcX1Score2008(engine::Amount averageCompleted);      // GLB_X1Band
int16_t CalcX1Score2011(engine::Amount averageCompleted);      // GLB_X1Band
int32_t CalcZ1Score(const engine::StaffCounts& counts);        // GLB_Z1Band
int16_t CalcZ2Score2008(engine::Amount averagePrimeContract);  // GLB_Z2Band
int16_t CalcZ2Score2011(engine::Amount averagePrimeContract);  // GLB_Z2Band
int16_t CalcZScore(int16_t z1, int16_t z2);                    // GLB_ZMin
int16_t CalcX21Score(engine::Amount v);                        // GLB_X21Band
int16_t CalcX22Score(engine::Amount v);                        // GLB_X22Band

// W5: audit points plus accountant points; leaves GLB_W5Value,
// GLB_W5KaikeiPoints and GLB_W5KansaPoints.
int16_t CalcW5Score(uint8_t auditCode, engine::Amount totalAverageCompleted, int16_t count142,
                    int16_t count143);

// W total of the 2008 rules from W1 to W6; sets GLB_ScoreFloor[1].
int16_t CalcWScore2008(const std::array<int16_t, 6>& items);
