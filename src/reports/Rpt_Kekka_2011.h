#pragma once

#include "reports/Rpt_Kekka.h"

namespace reports {

// The result sheet of the 2011 rules (report 35, shared with the sheet of
// the later rules; A4 landscape, modal): the 2008 sheet's value and drawing
// with this page's positions and its longer W block (民事再生, 建設機械, ISO).
class Rpt_Kekka_2011 : public Rpt_Kekka {
    Q_OBJECT
  public:
    static constexpr int kReportNo = 35;
    explicit Rpt_Kekka_2011(QWidget* parent = nullptr);
};

}  // namespace reports
