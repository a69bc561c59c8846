#pragma once

#include "grading/GradingReport.h"
#include "print/ReportFrame.h"

namespace reports {

// The grading result page (report 1, A4 portrait): the body and the class,
// the inputs of the method, the three comments and the grade table with the
// company's scores, drawn from the copy the grading screen hands over. The
// page keeps its own print flag; GLB_PrtToPrinter stays as the grading
// screen set it, so the preview draws every line at its width on paper.
class Rpt_Kakudu : public print::ReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{
        .reportNo = 1, .orientation = 1, .keepsOwnPrintFlag = true};
    explicit Rpt_Kakudu(QWidget* parent = nullptr);

    void setData(const grading::GradingReportData& data) { data_ = data; }
    const grading::GradingReportData& data() const { return data_; }

    // The whole page on any target.
    static void drawPage(const grading::GradingReportData& d, print::PrintTarget& target);

  protected:
    void LoadReportData() override {}
    void DrawReport(print::PrintTarget& target) override { drawPage(data_, target); }

  private:
    grading::GradingReportData data_;
};

}  // namespace reports
