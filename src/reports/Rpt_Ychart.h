#pragma once

#include <QString>

#include "print/ReportFrame.h"
#include "reports/ReportKit.h"
#include "reports/YReportData.h"

namespace reports {

// Everything a radar chart page prints: one run (the chart of the current
// state) or two (the comparison chart: series 1 blue and the left columns,
// series 2 orange over it and the right columns, with a legend).
struct YchartPage {
    ReportHeader header;
    bool comparison = false;
    YReportRun series1;
    YReportRun series2;  // comparison only
    QString caption1;    // comparison only: names series 1
    QString caption2;
    QString titleWord;  // comparison only: "（" word "比較）" ends the title
};

// Draws the radar chart page (A4 portrait) through the print primitives.
void DrawYchartPage(const YchartPage& page, print::PrintTarget& t);

// What both radar chart windows share: the page loaded at opening, drawn
// from that alone and let go at closing; 閉じる unloads the window.
class YchartFrame : public print::ReportFrame {
  public:
    const YchartPage& page() const { return page_; }

  protected:
    YchartFrame(int reportNo, QWidget* parent);
    void DrawReport(print::PrintTarget& target) override { DrawYchartPage(page_, target); }
    void releaseReportData() override { page_ = YchartPage{}; }

    YchartPage page_;
};

// The radar chart of the current state (report 15, A4 portrait), shown
// modeless by the chart screen's 印刷 in the current-state analysis: the
// current period's stored amounts (金額), scored once when it opens.
class Rpt_Ychart : public YchartFrame {
    Q_OBJECT
  public:
    static constexpr int kReportNo = 15;
    explicit Rpt_Ychart(QWidget* parent = nullptr);

  protected:
    void LoadReportData() override;
};

}  // namespace reports
