#pragma once

// The Y reports' page, taken once when a report opens: the indicator sheet
// and the radar chart of one run, and their comparison of two runs by
// analysis mode. The four report windows share one frame over it.

#include <QString>

#include "analysis/YRun.h"
#include "print/ReportFrame.h"
#include "reports/ReportKit.h"

namespace reports {

// One run as a report prints it. A run that is not `scored` carries the
// achievement rates alone (the other-company comparison, whose rates come
// from XW_Yoso): its ratio, amount, A and Y cells stay empty.
struct YReportRun {
    analysis::YRun run;
    bool scored = true;
};

// Everything a Y report prints. One run (the page of the current state) is
// `first`. Of two, `first` is the base (upper lines and bars and the first
// amount column of the sheet, the blue polygon and the left columns of the
// chart) and `second` the state it is compared with (lower lines and bars,
// second amount column, A and Y; orange polygon and right columns).
struct YReportPage {
    ReportHeader header;
    bool comparison = false;
    YReportRun first;
    YReportRun second;  // comparison only
    QString caption1;   // comparison only: "改善前", "自社", "前期"
    QString caption2;   // "改善後", "他社", "当期"
    QString heading;    // "改善後比較", "他社比較", "前期比較"
};

// The page as a report opening now loads it: the header from the shared
// state, then one run scored from the current period's stored amounts
// (金額), or the two runs of analysis mode GLB_GenjoKaizen: 2 the current
// period before (金額) and after improvement (改善後残高); 4 the previous and
// the current period (金額); 3 the own company's and the other company's
// rates of the current period (XW_Yoso 33 to 40, 現状 then 入力値). Any other
// mode loads no run and names nothing. GLB_KiSelect is 1 afterwards;
// database and engine failures are thrown.
YReportPage loadYReportPage(bool comparison);

// What the four Y report windows share: the page loaded at opening, drawn
// from that alone by the report's drawing routine and let go at closing.
class YReportFrame : public print::ReportFrame {
  public:
    const YReportPage& page() const { return page_; }

  protected:
    using Draw = void (*)(const YReportPage&, print::PrintTarget&);
    YReportFrame(const print::ReportTraits& traits, bool comparison, Draw draw, QWidget* parent)
        : ReportFrame(traits, parent), comparison_(comparison), draw_(draw) {}

    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override { draw_(page_, target); }
    void releaseReportData() override { page_ = YReportPage{}; }

  private:
    bool comparison_;
    Draw draw_;
    YReportPage page_;
};

}  // namespace reports
