#pragma once

#include <QString>

#include "print/ReportFrame.h"
#include "reports/ReportKit.h"
#include "reports/YReportData.h"

namespace reports {

// Everything the management-state indicator sheet prints: one run (the
// sheet of the current state) or two (the comparison sheet: upper lines,
// upper bars and the first amount column from `first`; lower lines, lower
// bars, the second amount column, A and Y from `second`).
struct KeieiSheet {
    ReportHeader header;
    bool comparison = false;
    YReportRun first;
    YReportRun second;  // comparison only
    QString caption1;   // comparison only: names the first run
    QString caption2;
    QString heading;  // comparison only: the word in the title
};

// Draws the indicator sheet (A4 landscape) through the print primitives.
void DrawKeieiSheet(const KeieiSheet& sheet, print::PrintTarget& t);

// What both indicator-sheet windows share: the sheet loaded at opening,
// drawn from that alone and let go at closing.
class KeieiSheetFrame : public print::ReportFrame {
  public:
    const KeieiSheet& sheet() const { return sheet_; }

  protected:
    KeieiSheetFrame(int reportNo, QWidget* parent) : ReportFrame(reportNo, 2, parent) {}
    void DrawReport(print::PrintTarget& target) override { DrawKeieiSheet(sheet_, target); }
    void releaseReportData() override { sheet_ = KeieiSheet{}; }

    KeieiSheet sheet_;
};

// The indicator sheet of the current state (report 11, A4 landscape),
// shown modally by the Y screen's 印刷: the current period's stored amounts
// (金額), scored once when the preview opens.
class Rpt_Keiei : public KeieiSheetFrame {
    Q_OBJECT
  public:
    static constexpr int kReportNo = 11;
    explicit Rpt_Keiei(QWidget* parent = nullptr);

  protected:
    void LoadReportData() override;
};

}  // namespace reports
