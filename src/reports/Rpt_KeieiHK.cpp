#include "reports/Rpt_KeieiHK.h"

#include "app/state/GlobalState.h"
#include "database/Openers.h"
#include "reports/ReportKit.h"

namespace reports {

Rpt_KeieiHK::Rpt_KeieiHK(QWidget* parent) : KeieiSheetFrame(kReportNo, parent) {
    setObjectName(QStringLiteral("Rpt_KeieiHK"));
    unloadWhenClosed(this);
}

void Rpt_KeieiHK::LoadReportData() {
    sheet_ = KeieiSheet{};
    KeieiSheet s;
    s.comparison = true;
    s.header = ReportHeader::load();
    db::Connection c = db::OpenMainDatabase();
    const YReportComparison cmp = loadYReportComparison(c, GLB.GLB_GenjoKaizen);
    s.first = cmp.first;
    s.second = cmp.second;
    s.caption1 = cmp.caption1;
    s.caption2 = cmp.caption2;
    s.heading = cmp.heading;
    sheet_ = s;
}

}  // namespace reports
