#pragma once

#include "reports/Rpt_Kekka.h"

namespace reports {

// The result sheet of the 2011 rules (report 35, shared with the sheet of
// the later rules; A4 landscape, modal): the 2008 sheet's value and drawing
// with this page's positions and its longer W block (民事再生, 建設機械, ISO).
class Rpt_Kekka_2011 : public Rpt_Kekka {
    Q_OBJECT
  public:
    // A data file may lack the row; the sheet then creates it, A4 landscape
    // with the margins the data set is made with.
    static constexpr print::ReportTraits kTraits{
        .reportNo = 35,
        .orientation = 2,
        .missingRow = print::NewReportRow{.name = "結果通知書(2011)",
                                          .objectName = "Rpt_Kekka_2011",
                                          .topMargin = 7,
                                          .leftMargin = 7}};
    explicit Rpt_Kekka_2011(QWidget* parent = nullptr);
};

}  // namespace reports
