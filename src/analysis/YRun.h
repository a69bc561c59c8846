#pragma once

// One run of the management-state score Y, kept as a value: the screens and
// reports that show a run copy it here at once, so a later engine run by
// another window (a check window, the chart, a report) never changes what
// they show.
//
// The loader names the period and the statement column itself. It runs
// CalcYScore like every caller, so the GLB_ results hold this run afterwards
// (the Y check window reads them), and it leaves GLB_KiSelect at 1 on every
// path, a failed run included.

#include <QString>
#include <array>

#include "database/Database.h"
#include "engine/StatementLines.h"
#include "engine/YScore.h"

namespace analysis {

enum class YPeriod { Current, Previous };  // GLB_Kessanki, GLB_Kessanki - 1
enum class YColumn { Entered, Improved };  // Ks_Zaihyo 金額, 改善後残高

struct YRun {
    std::array<engine::Amount, 14> inputs{};  // thousand yen, as GLB_CalcWork 0..13
    std::array<float, 8> ratios{};            // x1..x8 within their bounds
    std::array<float, 8> rates{};             // 0 (lower bound) .. 100 (upper bound)
    float a = 0;                              // two decimals
    int y = 0;                                // a negative Y is 0

    static YRun fromResult(const engine::YResult& r);
};

// Runs CalcYScore on the period and column; throws db::Error as the run does.
YRun loadYRun(db::Connection& c, YPeriod period, YColumn column);
YRun loadYRun(YPeriod period, YColumn column);
// The run of calculation case 1 to 5 from the case's statement column (金額,
// 改善後残高, 改善後残高1 to 3). GLB_YKaizenFlag holds the case during the run
// and is 0 again afterwards, as GLB_KiSelect is 1, on every path.
YRun loadYRunOfCase(db::Connection& c, YPeriod period, int caseCode);

// Puts the runs' shared state at rest when it goes out of scope, also when a
// load throws: GLB_KiSelect 1 (the current period), GLB_YKaizenFlag 0.
class RunStateAtRest {
  public:
    RunStateAtRest() = default;
    ~RunStateAtRest();
    RunStateAtRest(const RunStateAtRest&) = delete;
    RunStateAtRest& operator=(const RunStateAtRest&) = delete;
};

// The two runs of the Y comparison by analysis mode (GLB_GenjoKaizen):
// 2 the current period before (金額) and after improvement (改善後残高);
// any other mode the previous and the current period (金額). The second run
// is made last, so the GLB_ results hold it afterwards.
struct YComparison {
    int mode = 0;
    YRun side1;        // upper line / left column
    YRun side2;        // lower line / right column
    QString caption1;  // "改善前" / "前期"
    QString caption2;  // "改善後" / "当期"
    QString heading;   // "改善後比較" / "前期比較"
};

// The captions alone (empty runs) for a mode.
YComparison yComparisonCaptions(int mode);
YComparison loadYComparison(db::Connection& c, int mode);
YComparison loadYComparison(int mode);

}  // namespace analysis
