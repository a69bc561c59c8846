/*
 * Snapshots the shared state and today's date, then builds the heading lines from that copy alone.
 */
#include "print/ReportHeader.h"

#include "print/PrintDate.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace print {

ReportHeader ReportHeader::load() {
    ReportHeader h;
    h.jigyoMei = GLB.GLB_JigyoMei;
    h.kessanki = GLB.GLB_Kessanki;
    h.officeMode = app::isOfficeMode();
    h.jimusyoMei = GLB.GLB_JimusyoMei;
    // Fixed here, so a window left open past midnight keeps this date.
    h.printDate = todayShortDate();
    return h;
}

QString ReportHeader::companyLine() const {
    // Period 12 gives "（第12期決算）"; an empty name still leaves its label.
    return QStringLiteral("事業所名：") + jigyoMei + QStringLiteral(" （第") +
           QString::number(kessanki) + QStringLiteral("期決算）");
}

QString ReportHeader::dateLine() const { return printDateLine(printDate); }

}  // namespace print
