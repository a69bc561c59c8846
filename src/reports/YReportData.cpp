#include "reports/YReportData.h"

#include "app/state/GlobalState.h"
#include "reports/RadarChart.h"

namespace reports {

YReportComparison loadYReportComparison(db::Connection& c, int mode) {
    YReportComparison cmp;
    cmp.mode = mode;
    if (mode == 2 || mode == 4) {
        const analysis::YComparison runs = analysis::loadYComparison(c, mode);
        cmp.first.run = runs.side1;
        cmp.second.run = runs.side2;
        cmp.caption1 = runs.caption1;
        cmp.caption2 = runs.caption2;
        cmp.heading = runs.heading;
    } else if (mode == 3) {
        const OtherCompanyRates rates = loadOtherCompanyRates(c, GLB.GLB_Kessanki);
        cmp.first.run.rates = rates.own;
        cmp.second.run.rates = rates.other;
        cmp.first.scored = false;
        cmp.second.scored = false;
        cmp.caption1 = QStringLiteral("自社");
        cmp.caption2 = QStringLiteral("他社");
        cmp.heading = QStringLiteral("他社比較");
    }
    return cmp;
}

}  // namespace reports
