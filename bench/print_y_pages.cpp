// The Y reports and the radar chart: drawing each of the four pages (the
// indicator sheet and its comparison, the radar chart and its comparison)
// on the preview at zoom 1, which every zoom step and page setup pays, and
// opening the chart screen in the previous-period comparison (two engine
// runs) on a company of ten periods.
#include <cstdio>

#include "BenchSupport.h"
#include "analysis/screens/Frm_Ychart.h"
#include "database/Database.h"
#include "platform/Fonts.h"
#include "print/PrintTarget.h"
#include "reports/Rpt_Keiei.h"
#include "reports/Rpt_Ychart.h"
#include "state/GlobalState.h"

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

void benchYPages() {
    TestAppFolder folder;
    bench::buildCurrentCompany(folder, 10);
    GLB.GLB_Kanrisya = 11;
    GLB.GLB_JimusyoMei = QStringLiteral("会計事務所");
    {
        db::Connection c = db::OpenMainDatabase();
        fillStatements(c, 9, 1.0);
        fillStatements(c, 10, 1.3);
    }

    // Pages as the reports hold them after loading: the comparisons of the
    // previous and the current period.
    GLB.GLB_GenjoKaizen = 4;
    const reports::YReportPage single = reports::loadYReportPage(false);
    const reports::YReportPage pair = reports::loadYReportPage(true);
    const float longSide = 16840, shortSide = 11907;
    struct Page {
        const char* name;
        const reports::YReportPage& page;
        void (*draw)(const reports::YReportPage&, print::PrintTarget&);
        bool landscape;
    };
    const Page pages[] = {
        {"indicator sheet (11):       ", single, reports::DrawKeieiSheet, true},
        {"indicator comparison (12):  ", pair, reports::DrawKeieiSheet, true},
        {"radar chart (15):           ", single, reports::DrawYchartPage, false},
        {"radar chart comparison (16):", pair, reports::DrawYchartPage, false},
    };
    std::printf("preview at zoom 1, median of 30:\n");
    for (const Page& p : pages) {
        const double ms =
            drawMs(p.landscape ? longSide : shortSide, p.landscape ? shortSide : longSide,
                   [&](print::PrintTarget& t) { p.draw(p.page, t); });
        std::printf("  %s %.2f ms\n", p.name, ms);
    }

    GLB.GLB_QNo = 75;
    const double openMs = bench::medianMs(20, [] {
        analysis::Frm_Ychart w;
        (void)w.model();
    });
    std::printf("chart screen, previous-period comparison, 10 periods: %.2f ms (median of 20)\n",
                openMs);
}
