// The Y reports and the radar chart: drawing each of the four pages (the
// indicator sheet and its comparison, the radar chart and its comparison)
// on the preview at zoom 1, which every zoom step and page setup pays, and
// opening the chart screen in the previous-period comparison (two engine
// runs) on a company of ten periods.
#include <QApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "analysis/Frm_Ychart.h"
#include "app/state/GlobalState.h"
#include "database/Database.h"
#include "platform/Fonts.h"
#include "print/PrintTarget.h"
#include "reports/Rpt_Keiei.h"
#include "reports/Rpt_Ychart.h"

namespace {

void fillStatements(db::Connection& c, int period, double scale) {
    const int codes[] = {179, 229, 248, 289, 319, 399, 402, 419, 470, 480, 489};
    for (int code : codes) {
        c.run(QStringLiteral("INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (?, ?);"),
              {period, code});
        c.run(QStringLiteral(
                  "UPDATE Ks_Zaihyo SET 金額=?, 改善後残高=? WHERE 決算期=? AND 建設科目CD=?;"),
              {scale * code * 100000, scale * code * 110000, period, code});
    }
}

template <class Draw>
double drawMs(float pageWidth, float pageHeight, Draw draw) {
    print::PrintState state;
    state.offsetX = 10;
    state.offsetY = 10;
    return bench::medianMs(30, [&] {
        print::PreviewTarget target(state, pageWidth, pageHeight, print::vbColor(print::kWhite));
        draw(target);
        (void)target.image();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DORVANE_TEMPLATES")) {
        qputenv("DORVANE_TEMPLATES", DORVANE_TEMPLATE_DIR);
    }
    platform::installFontSubstitutions();
    db::setPassword(QString::fromLatin1(db::kDbPassword));

    TestAppFolder folder;
    bench::buildCompany(folder, 10);
    GLB.GLB_Kessanki = 10;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_JigyoMei = QStringLiteral("青葉建設");
    GLB.GLB_Kanrisya = 11;
    GLB.GLB_JimusyoMei = QStringLiteral("会計事務所");
    {
        db::Connection c = db::OpenMainDatabase();
        fillStatements(c, 9, 1.0);
        fillStatements(c, 10, 1.3);
    }

    // Pages as the reports hold them after loading.
    db::Connection c = db::OpenMainDatabase();
    reports::KeieiSheet sheet;
    sheet.header = reports::ReportHeader::load();
    const reports::YReportComparison cmp = reports::loadYReportComparison(c, 4);
    sheet.first = cmp.first;
    reports::KeieiSheet sheetHK = sheet;
    sheetHK.comparison = true;
    sheetHK.second = cmp.second;
    sheetHK.caption1 = cmp.caption1;
    sheetHK.caption2 = cmp.caption2;
    sheetHK.heading = cmp.heading;
    reports::YchartPage chart;
    chart.header = sheet.header;
    chart.series1 = cmp.second;
    reports::YchartPage chartHK = chart;
    chartHK.comparison = true;
    chartHK.series1 = cmp.first;
    chartHK.series2 = cmp.second;
    chartHK.caption1 = cmp.caption1;
    chartHK.caption2 = cmp.caption2;
    chartHK.titleWord = cmp.caption1;

    const float longSide = 16840, shortSide = 11907;
    std::printf("preview at zoom 1, median of 30:\n");
    std::printf("  indicator sheet (11):        %.2f ms\n",
                drawMs(longSide, shortSide,
                       [&](print::PrintTarget& t) { reports::DrawKeieiSheet(sheet, t); }));
    std::printf("  indicator comparison (12):   %.2f ms\n",
                drawMs(longSide, shortSide,
                       [&](print::PrintTarget& t) { reports::DrawKeieiSheet(sheetHK, t); }));
    std::printf("  radar chart (15):            %.2f ms\n",
                drawMs(shortSide, longSide,
                       [&](print::PrintTarget& t) { reports::DrawYchartPage(chart, t); }));
    std::printf("  radar chart comparison (16): %.2f ms\n",
                drawMs(shortSide, longSide,
                       [&](print::PrintTarget& t) { reports::DrawYchartPage(chartHK, t); }));

    GLB.GLB_GenjoKaizen = 4;
    GLB.GLB_QNo = 75;
    const double openMs = bench::medianMs(20, [] {
        analysis::Frm_Ychart w;
        (void)w.model();
    });
    std::printf("chart screen, previous-period comparison, 10 periods: %.2f ms (median of 20)\n",
                openMs);
    return 0;
}
