#pragma once

#include <optional>

#include "print/ReportFrame.h"
#include "reports/Kekka2012Layout.h"
#include "reports/Rpt_Kekka_2011.h"

namespace reports {

// The result sheet of the 2012 rules and later (report 35, A4 landscape):
// the current state in analysis mode 1, the working improvement case in
// mode 2. Everything it prints is loaded once at open; a sheet that could
// not be loaded completely is never shown or printed: the cause is shown
// and the preview closes.
class Rpt_Kekka_2012 : public print::ReportFrame {
    Q_OBJECT
  public:
    // The 2011 sheet's row, created the same way whichever sheet opens first.
    static constexpr print::ReportTraits kTraits = Rpt_Kekka_2011::kTraits;
    explicit Rpt_Kekka_2012(QWidget* parent = nullptr);

    // The loaded sheet; empty before the opening and after a failed load.
    const std::optional<Kekka2012Sheet>& sheet() const { return sheet_; }

  protected:
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;
    void releaseReportData() override;

  private:
    std::optional<Kekka2012Sheet> sheet_;
};

}  // namespace reports
