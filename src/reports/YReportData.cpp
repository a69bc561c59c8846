/*
 * Builds the page a Y report prints, in one pass over the main database. A plain opening fills one
 * run, modes 2 and 4 fill two, and mode 3 fills rates alone; the frame keeps the page by value and
 * its drawing routine reads nothing else.
 */
#include "reports/YReportData.h"

#include "database/Openers.h"
#include "reports/RadarChart.h"
#include "state/GlobalState.h"

namespace reports {

YReportPage loadYReportPage(bool comparison) {
    YReportPage p;
    p.header = ReportHeader::load();
    db::Connection c = db::OpenMainDatabase();
    if (!comparison) {
        p.first.run = analysis::loadYRun(c, analysis::YPeriod::Current, analysis::YColumn::Entered);
        return p;
    }
    p.comparison = true;
    const int mode = GLB.GLB_GenjoKaizen;
    if (mode == 2 || mode == 4) {
        const analysis::YComparison runs = analysis::loadYComparison(c, mode);
        p.first.run = runs.side1;
        p.second.run = runs.side2;
        p.caption1 = runs.caption1;
        p.caption2 = runs.caption2;
        p.heading = runs.heading;
    } else if (mode == 3) {
        const OtherCompanyRates rates = loadOtherCompanyRates(c, GLB.GLB_Kessanki);
        p.first.run.rates = rates.own;
        p.second.run.rates = rates.other;
        p.first.scored = false;
        p.second.scored = false;
        p.caption1 = QStringLiteral("自社");
        p.caption2 = QStringLiteral("他社");
        p.heading = QStringLiteral("他社比較");
    }
    return p;
}

void YReportFrame::LoadReportData() {
    // Nothing of an earlier opening survives a failed load.
    page_ = YReportPage{};
    // The assignment takes place only once the load has returned, so an exception on the way
    // leaves the blank page set above.
    page_ = loadYReportPage(comparison_);
}

}  // namespace reports
