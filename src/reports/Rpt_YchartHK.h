#pragma once

#include "reports/Rpt_Ychart.h"

namespace reports {

// The radar chart of two runs (report 16, A4 portrait), shown modeless by
// the chart screen's 印刷 outside the current-state analysis: the two runs of
// the analysis mode, taken once when it opens.
class Rpt_YchartHK : public YReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{.reportNo = 16, .orientation = 1};
    explicit Rpt_YchartHK(QWidget* parent = nullptr);
};

}  // namespace reports
