#pragma once

// The runs of Y as the analysis reports print them, taken once when a
// report loads: the indicator sheet and the radar chart of one run, and the
// comparison of two runs by analysis mode.

#include <QString>

#include "analysis/models/YRun.h"
#include "database/Database.h"

namespace reports {

// One run as a report prints it. A run that is not `scored` carries the
// achievement rates alone (the other-company comparison, whose rates come
// from XW_Yoso): its ratio, amount, A and Y cells stay empty.
struct YReportRun {
    analysis::YRun run;
    bool scored = true;
};

// The two runs of a comparison report. `first` is the base (upper line,
// left column, blue polygon), `second` the state it is compared with.
struct YReportComparison {
    int mode = 0;
    YReportRun first;
    YReportRun second;
    QString caption1;  // "改善前", "自社", "前期"
    QString caption2;  // "改善後", "他社", "当期"
    QString heading;   // "改善後比較", "他社比較", "前期比較"
};

// By analysis mode: 2 the current period before (金額) and after
// improvement (改善後残高); 4 the previous and the current period (金額);
// 3 the own company's and the other company's rates of the current period
// (XW_Yoso 33 to 40, 現状 then 入力値). Any other mode loads nothing and
// names nothing. GLB_KiSelect is 1 afterwards; database and engine failures
// are thrown.
YReportComparison loadYReportComparison(db::Connection& c, int mode);

}  // namespace reports
