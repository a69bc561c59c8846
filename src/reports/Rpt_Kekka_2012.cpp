#include "reports/Rpt_Kekka_2012.h"

#include <exception>

#include "database/Database.h"
#include "database/Openers.h"

namespace reports {

Rpt_Kekka_2012::Rpt_Kekka_2012(QWidget* parent) : ReportFrame(kTraits, parent) {
    setObjectName(QStringLiteral("Rpt_Kekka_2012"));
}

void Rpt_Kekka_2012::LoadReportData() {
    sheet_.reset();
    try {
        db::Connection c = db::OpenMainDatabase();
        sheet_ = LoadKekka2012Sheet(c);
    } catch (const std::exception&) {
        // The frame says why and shows or prints no page; a result sheet
        // that could not be loaded closes as well.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        throw;
    }
}

void Rpt_Kekka_2012::DrawReport(print::PrintTarget& target) {
    if (!sheet_) return;  // let go of on closing
    DrawKekka2012Sheet(*sheet_, target);
}

void Rpt_Kekka_2012::releaseReportData() { sheet_.reset(); }

}  // namespace reports
