#pragma once

#include "reports/YReportData.h"

namespace reports {

// The management-state indicator sheet: one run (the sheet of the current
// state) or two (the comparison sheet).
using KeieiSheet = YReportPage;

// Draws the indicator sheet (A4 landscape) through the print primitives.
void DrawKeieiSheet(const KeieiSheet& sheet, print::PrintTarget& t);

// The indicator sheet of the current state (report 11, A4 landscape),
// shown modally by the Y screen's 印刷: the current period's stored amounts
// (金額), scored once when the preview opens.
class Rpt_Keiei : public YReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{
        .reportNo = 11, .orientation = 2, .writesPaperCodes = true};
    explicit Rpt_Keiei(QWidget* parent = nullptr);
};

}  // namespace reports
