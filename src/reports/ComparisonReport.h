#pragma once

// The comparison reports (report row 34, A4 portrait): every analysis value
// of one work type in up to five columns side by side, each column a
// calculation case of the current or the previous period. One window for
// all of them, made from its settings: the sheet, where each column comes
// from and how many columns are in use.

#include <QString>
#include <vector>

#include "reports/ComparisonData.h"
#include "reports/ComparisonSheet.h"
#include "reports/WorkTypeReport.h"

namespace reports {

enum class ComparisonCountRule : uint8_t {
    // 1 plus the last saved slot of the current period's W_Yoso 100.
    ImprovementSlots,
    // Always fixedCount.
    Fixed,
};

struct ComparisonReportSettings {
    QString name;  // the window's objectName, as registered
    const ComparisonLayout* layout = nullptr;
    std::vector<ComparisonColumnSource> sources;  // column 1 first
    ComparisonCountRule countRule = ComparisonCountRule::ImprovementSlots;
    int fixedCount = 2;
};

// 改善前後の全分析値比較表 of the 2008 rules (Rpt_KaizenHK), the 2011 rules
// (Rpt_KaizenHK_2011) and the 2012 rules and later (Rpt_KaizenHK_2012):
// column k from case k of the current period, as many columns as the saved
// slots ask.
ComparisonReportSettings kaizenHK2008Settings();
ComparisonReportSettings kaizenHK2011Settings();
ComparisonReportSettings kaizenHK2012Settings();

// 前期当期の全分析値比較表 of the 2008 rules, the 2011 rules, and the 2012
// rules and later: the period before and the current period, both as they
// stand (case 1), whatever improvement cases are saved.
ComparisonReportSettings kaizenHKzenSettings();
ComparisonReportSettings kaizenzenHK2011Settings();
ComparisonReportSettings kaizenzenHK2012Settings();

// Everything the report shows, read at once: the heading, the listed work
// types, the column count and the columns in use. Throws on any failure.
ComparisonReportData LoadComparisonReportData(db::Connection& c,
                                              const ComparisonReportSettings& settings);

class ComparisonReport : public WorkTypeReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{.reportNo = 34, .orientation = 1};
    explicit ComparisonReport(ComparisonReportSettings settings, QWidget* parent = nullptr);

    const ComparisonReportData& data() const { return data_; }

  protected:
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;
    void releaseReportData() override;

  private:
    const ComparisonReportSettings settings_;
    ComparisonReportData data_;
};

}  // namespace reports
