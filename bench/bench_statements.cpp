// The statement sheets on a company with 10 periods: opening a sheet (load,
// subtotals, summary), one cell edit (the model's recompute, no file),
// closing with the save and the totals, and the two total routines alone.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "app/state/GlobalState.h"
#include "company/PeriodOps.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "statements/Frm_KsZaihyo.h"
#include "statements/SheetModel.h"
#include "statements/SheetStore.h"
#include "statements/StatementTotals.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    TestAppFolder app;
    bench::buildCompany(app, 10);
    {
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=建設科目CD*1000 WHERE 金額編集識別<>0;"));
    }
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_TableName = QStringLiteral("Ks_Zaihyo");
    GLB.GLB_KamokuFrom = 100;
    GLB.GLB_KamokuTo = 129;
    GLB.GLB_KamokuLastRow = QStringLiteral("13");
    GLB.GLB_QNo = 41;
    platform::MessageRecorder boxes;
    platform::screens::registerFactory(QStringLiteral("Frm_KsZaihyo"),
                                       [] { return new statements::Frm_KsZaihyo; });

    std::vector<double> opens;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        platform::screens::get(QStringLiteral("Frm_KsZaihyo"));
        opens.push_back(t.nsecsElapsed() / 1e6);
        platform::screens::unload(QStringLiteral("Frm_KsZaihyo"));
    }
    std::sort(opens.begin(), opens.end());
    const double open = opens[opens.size() / 2];
    const double openClose = bench::medianMs(11, [] {
        platform::screens::get(QStringLiteral("Frm_KsZaihyo"));
        platform::screens::unload(QStringLiteral("Frm_KsZaihyo"));
    });

    statements::SheetModel model(statements::corporationDesign());
    model.setSheet(100, false, 5);
    {
        db::Connection c = db::OpenMainDatabase();
        statements::loadSheetLines(c, 10, 100, 129, model);
        statements::loadSummaryValues(c, 10, false, model);
    }
    int edits = 0;
    const double edit = bench::medianMs(101, [&] {
        model.lines[3].text[statements::kAmount] = std::to_string(1000 + edits++);
        model.leaveAmount(3);
    });
    const double totals = bench::medianMs(21, [] { statements::CalcZaihyoTotals(2); });
    const double kaizen = bench::medianMs(21, [] { statements::CalcKaizenZaihyo(); });
    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_statements: %s\n", qPrintable(boxes.boxes().front().text));
        return 1;
    }
    std::printf("open a sheet (load, subtotals, summary, widgets):  %8.3f ms\n", open);
    std::printf("open and close with save, totals, improvement:     %8.3f ms\n", openClose);
    std::printf("one amount cell left (recompute, no file):         %8.4f ms\n", edit);
    std::printf("CalcZaihyoTotals, 10 periods:                      %8.3f ms\n", totals);
    std::printf("CalcKaizenZaihyo, 10 periods:                      %8.3f ms\n", kaizen);
    return 0;
}
