#pragma once

#include "analysis/AdviceSheet.h"
#include "print/ReportFrame.h"
#include "reports/ReportKit.h"

namespace reports {

// What the advice sheet prints, copied when it opens.
struct AdvicePage {
    ReportHeader header;
    analysis::AdviceSheet sheet;
};

// The advice sheet through the print primitives (A4 portrait).
void drawAdvicePage(const AdvicePage& page, print::PrintTarget& target);

// Where the sentence of indicator i (0..11) is cut into lines: each line
// the characters from `first` (1-based) to `last` (0: to the end) at y.
struct SentenceLine {
    float y;
    int first;
    int last;
};
struct SentenceCut {
    std::array<SentenceLine, 3> lines;
    int count;
};
const SentenceCut& adviceSentenceCut(int i);

// 経営状況（Ｙ）アドバイス (report 19, A4 portrait): the twelve sentences of
// the open advice screen and the fixed advice per group.
class Rpt_Advice : public print::ReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{.reportNo = 19, .orientation = 1};
    explicit Rpt_Advice(QWidget* parent = nullptr);

    const AdvicePage& page() const { return page_; }

  protected:
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;

  private:
    AdvicePage page_;
};

}  // namespace reports
