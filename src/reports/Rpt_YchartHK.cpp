#include "reports/Rpt_YchartHK.h"

#include "app/state/GlobalState.h"
#include "database/Openers.h"

namespace reports {

Rpt_YchartHK::Rpt_YchartHK(QWidget* parent) : YchartFrame(kReportNo, parent) {
    setObjectName(QStringLiteral("Rpt_YchartHK"));
    setNote(
        QStringLiteral("［頁設定］の用紙ｻｲｽﾞ・印刷の向きは、指定に関わらず「A4、縦」となります。"));
}

void Rpt_YchartHK::LoadReportData() {
    page_ = YchartPage{};
    YchartPage p;
    p.comparison = true;
    p.header = ReportHeader::load();
    db::Connection c = db::OpenMainDatabase();
    const YReportComparison cmp = loadYReportComparison(c, GLB.GLB_GenjoKaizen);
    p.series1 = cmp.first;
    p.series2 = cmp.second;
    p.caption1 = cmp.caption1;
    p.caption2 = cmp.caption2;
    // The previous-period chart is named after its base, the others after
    // the state compared.
    p.titleWord = cmp.mode == 4 ? cmp.caption1 : cmp.caption2;
    page_ = p;
}

}  // namespace reports
