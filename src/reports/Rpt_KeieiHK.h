#pragma once

#include "reports/Rpt_Keiei.h"

namespace reports {

// The indicator sheet of two runs (report 12, A4 landscape, drawn 5 mm left
// of the left margin), shown modeless by the Y comparison screen's 印刷: the
// two runs of the analysis mode, scored once when the preview opens.
class Rpt_KeieiHK : public YReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{
        .reportNo = 12, .orientation = 2, .leftShiftMm = 5, .writesPaperCodes = true};
    explicit Rpt_KeieiHK(QWidget* parent = nullptr);
};

}  // namespace reports
