#include "print/ReportHeader.h"

#include "print/PrintDate.h"
#include "state/GlobalState.h"

namespace print {

ReportHeader ReportHeader::load() {
    ReportHeader h;
    h.jigyoMei = GLB.GLB_JigyoMei;
    h.kessanki = GLB.GLB_Kessanki;
    h.officeMode = GLB.GLB_Kanrisya == 11;
    h.jimusyoMei = GLB.GLB_JimusyoMei;
    h.printDate = todayShortDate();
    return h;
}

QString ReportHeader::companyLine() const {
    return QStringLiteral("事業所名：") + jigyoMei + QStringLiteral(" （第") +
           QString::number(kessanki) + QStringLiteral("期決算）");
}

QString ReportHeader::dateLine() const { return printDateLine(printDate); }

}  // namespace print
