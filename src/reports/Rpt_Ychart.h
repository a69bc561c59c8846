#pragma once

#include "reports/YReportData.h"

namespace reports {

// The radar chart page: one run (the chart of the current state) or two
// (the comparison chart, series 1 blue and series 2 orange over it, with a
// legend; its title ends "（" heading "）").
using YchartPage = YReportPage;

// Draws the radar chart page (A4 portrait) through the print primitives.
void DrawYchartPage(const YchartPage& page, print::PrintTarget& t);

// The radar chart of the current state (report 15, A4 portrait), shown
// modeless by the chart screen's 印刷 in the current-state analysis: the
// current period's stored amounts (金額), scored once when it opens.
class Rpt_Ychart : public YReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{.reportNo = 15, .orientation = 1};
    explicit Rpt_Ychart(QWidget* parent = nullptr);
};

}  // namespace reports
