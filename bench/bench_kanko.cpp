// The completed-amount half of the work-type grid on a company with 10
// periods: opening the screen (rows, Y, X2, 33 lines of widgets), opening
// with closing (the save of rows and W_Yoso), and one amount cell taken as
// it is left (model, recompute, redraw of the changed texts; no file).
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "analysis/screens/Frm_Kanko.h"
#include "analysis/screens/Frm_Kanko2.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace {

namespace screens = platform::screens;
const QString kScreen = QStringLiteral("Frm_Kanko");
const QString kScreen2 = QStringLiteral("Frm_Kanko2");

void prepare(TestAppFolder& app) {
    bench::buildCompany(app, 10);
    db::Connection c = db::OpenMainDatabase();
    c.run(
        QStringLiteral("UPDATE Kandaka_Gj SET 完工高前々期=1000+工種CD, 完工高前期=2000+工種CD, "
                       "完工高基準=3000+工種CD WHERE 工種CD % 3 = 0;"));
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_RuleVersion = 4;
    GLB.GLB_GenjoKaizen = 1;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_QNo = 55;
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    platform::MessageRecorder boxes;
    screens::registerFactory(kScreen, [] { return new analysis::Frm_Kanko; });
    screens::registerFactory(kScreen2, [] { return new analysis::Frm_Kanko2; });

    TestAppFolder app;
    prepare(app);
    // Opening alone, and opening with closing (the save).
    const auto [open, openClose] = bench::timeOpening(kScreen);
    const auto [open2, openClose2] = bench::timeOpening(kScreen2);

    auto* k = screens::get<analysis::Frm_Kanko>(kScreen);
    const double edit =
        bench::timeCellEdits(k, k->Kijun[4], [](int i) { return QString::number(5000 + i); });
    if (edit < 0) {
        std::fprintf(stderr, "bench_kanko: no focus on the cell\n");
        return 1;
    }
    screens::unloadAll();

    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_kanko: %s\n", qPrintable(boxes.boxes().front().text));
        return 1;
    }
    std::printf("Frm_Kanko, 10 periods\n");
    std::printf("open (rows, Y, X2, widgets, first draw)   %8.3f ms\n", open);
    std::printf("open and close (save rows and W_Yoso)     %8.3f ms\n", openClose);
    std::printf("one amount cell left (recompute, redraw)  %8.4f ms\n", edit);
    std::printf("Frm_Kanko2, 10 periods\n");
    std::printf("open (rows, Y, X2, widgets, first draw)   %8.3f ms\n", open2);
    std::printf("open and close (save rows)                %8.3f ms\n", openClose2);
    return 0;
}
