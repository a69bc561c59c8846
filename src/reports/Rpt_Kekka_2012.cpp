#include "reports/Rpt_Kekka_2012.h"

#include <exception>

#include "database/Database.h"
#include "database/Openers.h"
#include "print/PrintDate.h"
#include "print/PrintErrors.h"

namespace reports {

Rpt_Kekka_2012::Rpt_Kekka_2012(QWidget* parent) : ReportFrame(kReportNo, 2, parent) {
    setObjectName(QStringLiteral("Rpt_Kekka_2012"));
}

void Rpt_Kekka_2012::LoadReportData() {
    sheet_.reset();
    try {
        db::Connection c = db::OpenMainDatabase();
        sheet_ = LoadKekka2012Sheet(c);
    } catch (const std::exception& e) {
        // A sheet with part of its figures would read as the company's
        // result: say why, and close the preview instead.
        print::showDrawingError(e, this);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void Rpt_Kekka_2012::DrawReport(print::PrintTarget& target) {
    if (!sheet_) return;
    DrawKekka2012Sheet(*sheet_, print::todayShortDate(), target);
}

int Rpt_Kekka_2012::printJobCount() const { return sheet_ ? 1 : 0; }

void Rpt_Kekka_2012::releaseReportData() { sheet_.reset(); }

}  // namespace reports
